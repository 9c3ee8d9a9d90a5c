// TfmGameParam: the level editor of a local game, which every game's editor derives from.
// It owns the level grid (column "Niveau"), the editing group with the level's name and,
// for the games that steer a character, its picture file, the commands "Nouveau",
// "Modifier", "Valider", "Annuler", "Supprimer", and the rules of edit mode:
//   - "Nouveau" appends a level and clears every drop-down and check box; "Modifier" edits
//     the current one; both disable the grid and enable "Valider" and "Annuler";
//   - "Valider" gives hidden speed and trail boxes "10", refuses an empty drop-down
//     ("Veuillez remplir tous les champs !"), runs the game's own check, checks the level
//     text against the game's layout, and posts the row; a name used by another level of
//     the game is refused ("Ce code est déjà utilisé ! Veuillez le modifier.");
//   - "Annuler" shows the stored values again; "Supprimer" asks first;
//   - closing is refused in edit mode; otherwise levelsChanged() tells the game window to
//     read its level list again.
//
// A game's editor adds its controls to paramForm() (addDropDown and addCheck register
// them with the rules above) and implements showValues(), collectValues() and, when it has
// one, checkValues(). Numeric drop-downs accept digits, "." and backspace only; list-only
// drop-downs accept no typing.
#pragma once

#include "GameContext.h"
#include "LevelList.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace training::games {

class TfmGameParam : public QDialog
{
    Q_OBJECT

public:
    enum class DropDown {
        Numeric,  // typed numbers allowed (digits and ".")
        ListOnly, // a choice of the list only
    };

    // usesCharacter: the level has a character picture (FICHIER, the "..." button).
    TfmGameParam(int type, LevelLayout layout, const GameContext &context, bool usesCharacter,
                 QWidget *parent = nullptr);
    ~TfmGameParam() override;

    int gameType() const { return m_type; }
    const GameContext &context() const { return m_context; }
    bool editing() const { return m_editing; }
    // The stored levels as the grid shows them, in table order; the grid's current row.
    const std::vector<LevelRecord> &levels() const { return m_levels; }
    int currentRow() const;
    void selectRow(int row);
    // Reads the levels again and shows the current one (on show, after each write).
    void reloadLevels();

    QLineEdit *levelName() const { return m_name; }
    QLineEdit *characterFile() const { return m_file; }

public Q_SLOTS:
    void B_NouveauClick();
    void B_ModifierClick();
    void B_ValiderClick();
    void B_AnnulerClick();
    void B_SupprimerClick();
    void B_FichierClick();
    void reject() override;

Q_SIGNALS:
    // The editor closed: the levels may have changed.
    void levelsChanged();

protected:
    // The stored values of a level into the game's controls (a level whose text does not
    // fit the layout shows what it can).
    virtual void showValues(const LevelRecord &level) = 0;
    // The texts of the game's values in the layout's order.
    virtual QStringList collectValues() const = 0;
    // The game's own check before a level is posted: the message to show, empty when fine.
    virtual QString checkValues() const { return QString(); }
    // What "Nouveau" clears besides the drop-downs and check boxes.
    virtual void clearValues() {}

    QFormLayout *paramForm() const { return m_form; }
    // Where a game puts its preview playfield, beside the editing group.
    QVBoxLayout *previewArea() const { return m_preview; }
    // A drop-down of the editing group, registered with the editor's rules. hiddenDefault:
    // the text it takes while hidden (the speed and trail boxes: "10"), empty for none.
    QComboBox *addDropDown(const QString &objectName, const QString &label,
                           const QStringList &items, DropDown kind,
                           const QString &hiddenDefault = QString());
    QCheckBox *addCheck(const QString &objectName, const QString &label);
    // Shows or hides a control of paramForm() with its label (the speed box outside the
    // differential modes, the trail box outside the trail modes).
    void setRowVisible(QWidget *control, bool visible);
    // Registers a drop-down that the game laid out itself.
    void registerDropDown(QComboBox *box, DropDown kind, const QString &hiddenDefault = QString());

    void showEvent(QShowEvent *event) override;

private:
    struct Registered
    {
        QComboBox *box;
        QString hiddenDefault;
    };

    void setEditMode(bool editing);
    void displayCurrent();
    void fillGrid();
    void applyHiddenDefaults();
    bool anyDropDownEmpty() const;

    int m_type;
    LevelLayout m_layout;
    GameContext m_context;
    bool m_usesCharacter;
    bool m_editing = false;
    int m_editKey = 0; // the level edited; 0 for a new one
    std::vector<LevelRecord> m_levels;
    std::vector<Registered> m_dropDowns;
    std::vector<QCheckBox *> m_checks;

    QLabel *m_title;
    QTableWidget *m_grid;
    QGroupBox *m_group;
    QFormLayout *m_form;
    QVBoxLayout *m_preview;
    QLineEdit *m_name;
    QLineEdit *m_file = nullptr;
    QPushButton *m_btFile = nullptr;
    QPushButton *m_btNew;
    QPushButton *m_btModify;
    QPushButton *m_btValidate;
    QPushButton *m_btCancel;
    QPushButton *m_btDelete;
};

} // namespace training::games
