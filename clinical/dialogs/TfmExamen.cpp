/*
 * Shows, creates and edits one row of Examen together with its clinical sheet in Bilan. Most
 * widgets sit in hashes keyed by database field name, so loading, saving, clearing and locking
 * walk the same maps. newExamination() inserts a row at once and edits it, modifyExamination()
 * edits an existing one, and both end in validate(), which writes everything in one transaction,
 * or in cancel(). m_editing guards these entry points and m_created tells the two cases apart. The
 * key members tie the form to its rows, with 0 for none.
 */
#include "TfmExamen.h"

#include "FormSupport.h"
#include "TfmPres.h"

#include "Dialogs.h"
#include "MessageBoxes.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace clinical {

namespace {

// Widths of the text fields of "Examen" and "Bilan", characters.
constexpr int kMeasurementWidth = 6;  // POIDS, TAILLE, POINTURE
constexpr int kTitleWidth = 60;       // INTITULE, PRESC
constexpr int kChoiceWidth = 20;      // sheet choices
constexpr int kQuantityWidth = 10;    // GENOU_Q, BASSIN_Q, MI_Q
constexpr int kSideQuantityWidth = 2; // ARPQ_G, ARPQ_D
// The field takes two characters, so 99 is also the largest number that fits.
constexpr int kOrthosisSizeMax = 99;  // POINTURE of the sheet (shoe size)

// Stored as CLASSE in Examen and copied to Patient. When loading, 0 selects the child button and
// any other value the adult one.
constexpr int kClassChild = 0;
constexpr int kClassAdult = 1;
// The side is used both as COTE when the lists are read from BilanParam and as the layout column
// of the choice box, so changing a value here would move the boxes as well.
constexpr int kSideLeft = 1;
constexpr int kSideRight = 2;
constexpr int kSideTitle = 0;

// The choice boxes of the sheet: parameter, side and the field they fill.
struct ChoiceDef
{
    int parameter;
    int side;
    // Key of the box in m_choices and at the same time the column of Bilan that loadSheet() reads
    // and post() writes.
    const char *field;
};
// Parameters 1 to 9 have two lists, 10 and 11 only the first. For parameter 9 the two sides are
// not left and right of one thing but two different fields, MI_RV and MI_TAILLE.
const ChoiceDef kChoiceDefs[] = {
    {1, kSideLeft, "PIED_G"},     {1, kSideRight, "PIED_D"},        {2, kSideLeft, "ARP_G"},
    {2, kSideRight, "ARP_D"},     {3, kSideLeft, "AVP_G"},          {3, kSideRight, "AVP_D"},
    {4, kSideLeft, "MI_G"},       {4, kSideRight, "MI_D"},          {5, kSideLeft, "GENOU_G"},
    {5, kSideRight, "GENOU_D"},   {6, kSideLeft, "BASSIN_G"},       {6, kSideRight, "BASSIN_D"},
    {7, kSideLeft, "BASSIN_V_G"}, {7, kSideRight, "BASSIN_V_D"},    {8, kSideLeft, "EPAULES_G"},
    {8, kSideRight, "EPAULES_D"}, {9, kSideLeft, "MI_RV"},          {9, kSideRight, "MI_TAILLE"},
    {10, kSideLeft, "ORTHESES"},  {11, kSideLeft, "POINTURE_DECI"},
};

// Quantities typed beside a parameter's choices: field, width, parameter.
struct QuantityDef
{
    const char *field;
    int width;
    // Decides the sheet row in which the quantity is placed, beside the choices of the same
    // parameter.
    int parameter;
};
const QuantityDef kQuantityDefs[] = {
    {"ARPQ_G", kSideQuantityWidth, 2}, {"ARPQ_D", kSideQuantityWidth, 2},
    {"GENOU_Q", kQuantityWidth, 5},    {"BASSIN_Q", kQuantityWidth, 6},
    {"MI_Q", kQuantityWidth, 9},
};

// Logical fields of the sheet: shoe wear (left and right) and shoe types.
const char *const kWearFields[] = {"USURE_AI", "USURE_AE", "USURE_PI", "USURE_PE"};
// retranslateUi() pairs these names with their captions by index, so both lists must keep the same
// order and length.
const char *const kShoeFields[] = {"CHAUSS_VILLE", "CHAUSS_SPORT", "CHAUSS_TALON", "CHAUSS_PLAT",
                                   "CHAUSS_MEDI",  "CHAUSS_MES",   "CHAUSS_AUTRE"};

// The last digit is the side and the digits before it the parameter: 1 and 2 give "dbCB_12", 11
// and 1 give "dbCB_111". As a side has one digit, no two boxes get the same name.
QString choiceName(const ChoiceDef &def)
{
    return QStringLiteral("dbCB_%1%2").arg(def.parameter).arg(def.side);
}

} // namespace

// buildForm() has to run first, because the later calls look up widgets in the maps it fills. The
// form starts locked and without an examination.
TfmExamen::TfmExamen(practice::TF_Data *dataModule, QWidget *parent)
    : QWidget(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("fmExamen"));
    buildForm();
    retranslateUi();
    for (int i = 1; i <= kParameterCount; ++i)
        fillParameter(i);
    fillReferenceLists();
    setEditing(false);
}

// Creates the widgets without texts and registers them under their field names. Adding a widget to
// one of the maps also adds it to the loops that load, clear and lock the form, and for the sheet
// maps to the saving in post().
void TfmExamen::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    // The label gets its text in retranslateUi(), so a field name used here also needs an entry in
    // kCaptions.
    const auto caption = [this](const QString &field, QWidget *parent) {
        auto *label = new QLabel(parent);
        m_labels.insert(field, label);
        return label;
    };
    // The caller chooses the map: m_lines for fields of Examen, m_sheetLines for fields of Bilan.
    // They must stay apart because both tables have a POINTURE, and one map could hold only one of
    // the two.
    const auto line = [](QHash<QString, QLineEdit *> &into, const QString &field, int width,
                         QWidget *parent) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("T_") + field);
        edit->setMaxLength(width);
        into.insert(field, edit);
        return edit;
    };
    const auto memo = [this](const QString &field, QWidget *parent) {
        auto *edit = new QPlainTextEdit(parent);
        edit->setObjectName(QStringLiteral("T_") + field);
        // Tab moves on to the next field instead of being typed into the text.
        edit->setTabChangesFocus(true);
        edit->setMaximumHeight(64);
        // This map mixes the tables: NOTE belongs to Examen, INTERRO and DETAIL to Bilan. That is
        // why the memos are loaded and saved by name and not in a loop.
        m_memos.insert(field, edit);
        return edit;
    };

    // The examination.
    m_examGroup = new QGroupBox(this);
    m_examGroup->setObjectName(QStringLiteral("gbExamen"));
    auto *exam = new QGridLayout(m_examGroup);
    exam->addWidget(caption(QStringLiteral("DATE_EXA"), m_examGroup), 0, 0);
    exam->addWidget(line(m_lines, QStringLiteral("DATE_EXA"), 10, m_examGroup), 0, 1);
    exam->addWidget(caption(QStringLiteral("INTITULE"), m_examGroup), 0, 2);
    exam->addWidget(line(m_lines, QStringLiteral("INTITULE"), kTitleWidth, m_examGroup), 0, 3, 1,
                    5);
    exam->addWidget(caption(QStringLiteral("POIDS"), m_examGroup), 1, 0);
    exam->addWidget(line(m_lines, QStringLiteral("POIDS"), kMeasurementWidth, m_examGroup), 1, 1);
    exam->addWidget(caption(QStringLiteral("TAILLE"), m_examGroup), 1, 2);
    exam->addWidget(line(m_lines, QStringLiteral("TAILLE"), kMeasurementWidth, m_examGroup), 1, 3);
    exam->addWidget(caption(QStringLiteral("POINTURE"), m_examGroup), 1, 4);
    exam->addWidget(line(m_lines, QStringLiteral("POINTURE"), kMeasurementWidth, m_examGroup), 1,
                    5);
    m_classGroup = new QGroupBox(m_examGroup);
    m_classGroup->setObjectName(QStringLiteral("rgClasse"));
    auto *classes = new QHBoxLayout(m_classGroup);
    // The two buttons exclude each other because they share m_classGroup as parent; no button
    // group is needed.
    m_child = new QRadioButton(m_classGroup);
    m_child->setObjectName(QStringLiteral("rbEnfant"));
    m_adult = new QRadioButton(m_classGroup);
    m_adult->setObjectName(QStringLiteral("rbAdulte"));
    classes->addWidget(m_child);
    classes->addWidget(m_adult);
    exam->addWidget(m_classGroup, 1, 6, 2, 2);
    exam->addWidget(caption(QStringLiteral("FK_PRE"), m_examGroup), 2, 0);
    m_pres = new QComboBox(m_examGroup);
    m_pres->setObjectName(QStringLiteral("T_Pres"));
    m_pres->setEditable(true);
    // Typed text is not added to the list by the box itself. A new name gets in only through
    // presExit(), once it is stored in the table.
    m_pres->setInsertPolicy(QComboBox::NoInsert);
    // editingFinished comes on Enter and when the field loses the focus. The test of m_editing
    // keeps presExit() from asking about a name while the form is only being viewed.
    connect(m_pres->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_editing)
            presExit();
    });
    exam->addWidget(m_pres, 2, 1, 1, 3);
    exam->addWidget(caption(QStringLiteral("PRESCDT"), m_examGroup), 2, 4);
    exam->addWidget(line(m_lines, QStringLiteral("PRESCDT"), 10, m_examGroup), 2, 5);
    exam->addWidget(caption(QStringLiteral("PRESC"), m_examGroup), 3, 0);
    exam->addWidget(line(m_lines, QStringLiteral("PRESC"), kTitleWidth, m_examGroup), 3, 1, 1, 3);
    exam->addWidget(caption(QStringLiteral("FK_PTH"), m_examGroup), 3, 4);
    m_path = new QComboBox(m_examGroup);
    m_path->setObjectName(QStringLiteral("T_Path"));
    m_path->setEditable(true);
    m_path->setInsertPolicy(QComboBox::NoInsert);
    connect(m_path->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_editing)
            pathExit();
    });
    exam->addWidget(m_path, 3, 5, 1, 3);
    exam->addWidget(caption(QStringLiteral("NOTE"), m_examGroup), 4, 0);
    exam->addWidget(memo(QStringLiteral("NOTE"), m_examGroup), 4, 1, 1, 7);
    layout->addWidget(m_examGroup);

    // The clinical examination sheet.
    auto *sheetRow = new QHBoxLayout;
    m_sheetGroup = new QGroupBox(this);
    m_sheetGroup->setObjectName(QStringLiteral("gbBilan"));
    auto *sheet = new QGridLayout(m_sheetGroup);
    sheet->addWidget(caption(QStringLiteral("INTERRO"), m_sheetGroup), 0, 0);
    sheet->addWidget(memo(QStringLiteral("INTERRO"), m_sheetGroup), 0, 1, 1, 3);
    m_leftLabel = new QLabel(m_sheetGroup);
    m_rightLabel = new QLabel(m_sheetGroup);
    sheet->addWidget(m_leftLabel, 1, 1);
    sheet->addWidget(m_rightLabel, 1, 2);
    // Rows 0 and 1 hold the INTERRO memo and the two side captions, so parameter p is placed at
    // row p + 1.
    const int firstRow = 2;
    for (int i = 0; i < kParameterCount; ++i) {
        m_parameterLabels[i] = new QLabel(m_sheetGroup);
        m_parameterLabels[i]->setObjectName(QStringLiteral("labParam_%1").arg(i + 1));
        sheet->addWidget(m_parameterLabels[i], firstRow + i, 0);
    }
    for (const ChoiceDef &def : kChoiceDefs) {
        auto *box = new QComboBox(m_sheetGroup);
        box->setObjectName(choiceName(def));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // Parameter 11 gets the shorter limit of 10 characters, the others 20.
        box->lineEdit()->setMaxLength(def.parameter == 11 ? kQuantityWidth : kChoiceWidth);
        box->setMinimumWidth(130);
        m_choices.insert(QLatin1String(def.field), box);
        // The right box of parameter 5 goes to row 6, column 2. The box of parameter 11 is left
        // out here because it shares its cell with the whole size, in the layout built below.
        if (def.parameter != kParameterCount)
            sheet->addWidget(box, firstRow + def.parameter - 1, def.side);
    }
    sheet->setColumnStretch(1, 1);
    sheet->setColumnStretch(2, 1);
    QHash<int, QHBoxLayout *> quantities;
    for (const QuantityDef &def : kQuantityDefs) {
        // A new hash entry starts as null, so the first quantity of a parameter creates the row
        // layout and later ones join it: ARPQ_G and ARPQ_D both end up in the cell of parameter 2.
        // The reference lets the assignment below reach the hash.
        QHBoxLayout *&row = quantities[def.parameter];
        if (!row) {
            row = new QHBoxLayout;
            sheet->addLayout(row, firstRow + def.parameter - 1, 3);
        }
        QLineEdit *edit = line(m_sheetLines, QLatin1String(def.field), def.width, m_sheetGroup);
        edit->setMaximumWidth(def.width == kSideQuantityWidth ? 40 : 90);
        row->addWidget(edit);
    }
    // Parameter 11 is the orthosis shoe size's fraction: the whole size comes first.
    auto *orthosis = new QHBoxLayout;
    QLineEdit *size = line(m_sheetLines, QStringLiteral("POINTURE"), 2, m_sheetGroup);
    // line() has named this widget T_POINTURE, like the field of the examination; the new name
    // keeps the two apart for lookups by object name.
    size->setObjectName(QStringLiteral("T_BIL_POINTURE"));
    size->setValidator(new QIntValidator(0, kOrthosisSizeMax, size));
    size->setMaximumWidth(50);
    orthosis->addWidget(size);
    // The box was created and registered in the loop over kChoiceDefs, which therefore has to come
    // first.
    orthosis->addWidget(m_choices.value(QStringLiteral("POINTURE_DECI")), 1);
    sheet->addLayout(orthosis, firstRow + kParameterCount - 1, 1);
    sheet->addWidget(caption(QStringLiteral("DETAIL"), m_sheetGroup), firstRow + kParameterCount,
                     0);
    sheet->addWidget(memo(QStringLiteral("DETAIL"), m_sheetGroup), firstRow + kParameterCount, 1, 1,
                     3);
    sheetRow->addWidget(m_sheetGroup, 3);

    // Foot type and shoes.
    auto *side = new QVBoxLayout;
    m_footGroup = new QGroupBox(this);
    m_footGroup->setObjectName(QStringLiteral("rgFormulesMeta"));
    auto *feet = new QVBoxLayout(m_footGroup);
    m_footType = new QButtonGroup(this);
    const char *const footNames[] = {"rbPiedGrec", "rbPiedCarre", "rbPiedEgyptien"};
    for (int i = 0; i < 3; ++i) {
        m_footButtons[i] = new QRadioButton(m_footGroup);
        m_footButtons[i]->setObjectName(QLatin1String(footNames[i]));
        // The id is the number stored in FORMULES_META, so the order of footNames must not change
        // once sheets have been saved.
        m_footType->addButton(m_footButtons[i], i);
        feet->addWidget(m_footButtons[i]);
    }
    side->addWidget(m_footGroup);
    m_shoesGroup = new QGroupBox(this);
    m_shoesGroup->setObjectName(QStringLiteral("gbChaussures"));
    auto *shoes = new QGridLayout(m_shoesGroup);
    m_wearLabel = new QLabel(m_shoesGroup);
    shoes->addWidget(m_wearLabel, 0, 0, 1, 3);
    int row = 1;
    for (const char *wear : kWearFields) {
        shoes->addWidget(caption(QLatin1String(wear), m_shoesGroup), row, 0);
        for (int s = 0; s < 2; ++s) {
            // Builds the column name from the wear field and the side: "USURE_AI" with s = 0 gives
            // "USURE_AI_G". The left check goes in column 1 and the right one in column 2.
            const QString field = QLatin1String(wear) + (s == 0 ? "_G" : "_D");
            auto *check = new QCheckBox(m_shoesGroup);
            check->setObjectName(QStringLiteral("cb") + field);
            m_checks.insert(field, check);
            shoes->addWidget(check, row, s + 1);
        }
        ++row;
    }
    // These checks carry their own text, set in retranslateUi(), so they get no separate caption
    // and span the three columns.
    for (const char *shoe : kShoeFields) {
        auto *check = new QCheckBox(m_shoesGroup);
        check->setObjectName(QStringLiteral("cb") + QLatin1String(shoe));
        m_checks.insert(QLatin1String(shoe), check);
        shoes->addWidget(check, row++, 0, 1, 3);
    }
    // Stands directly under the last shoe type, CHAUSS_AUTRE, as row was advanced past it by the
    // loop.
    shoes->addWidget(line(m_sheetLines, QStringLiteral("DETAIL_AUTRE"), kChoiceWidth, m_shoesGroup),
                     row, 0, 1, 3);
    side->addWidget(m_shoesGroup);
    side->addStretch();
    sheetRow->addLayout(side, 1);
    layout->addLayout(sheetRow, 1);
}

// Sets the fixed texts. The parameter titles are not among them: they come from the database
// through fillParameter().
void TfmExamen::retranslateUi()
{
    m_examGroup->setTitle(tr("Examen"));
    m_sheetGroup->setTitle(tr("Examen clinique"));
    const struct
    {
        const char *field;
        QString text;
    } kCaptions[] = {
        {"DATE_EXA", tr("Date")},
        {"INTITULE", tr("Titre")},
        {"POIDS", tr("Poids (kg)")},
        {"TAILLE", tr("Taille (cm)")},
        {"POINTURE", tr("Pointure")},
        {"FK_PRE", tr("Correspondant")},
        {"PRESCDT", tr("Date de prescription")},
        {"PRESC", tr("Notes")},
        {"FK_PTH", tr("Pathologie")},
        {"NOTE", tr("Notes de l'examen")},
        {"INTERRO", tr("Interrogatoire")},
        {"DETAIL", tr("Détail orthèses")},
        {"USURE_AI", tr("Antéro interne")},
        {"USURE_AE", tr("Antéro externe")},
        {"USURE_PI", tr("Postéro interne")},
        {"USURE_PE", tr("Postéro externe")},
    };
    // The label is used without a test, so every name in kCaptions must have been registered by
    // caption() in buildForm().
    for (const auto &c : kCaptions)
        m_labels.value(QLatin1String(c.field))->setText(c.text);
    m_classGroup->setTitle(tr("Classe"));
    m_child->setText(tr("Enfant"));
    m_adult->setText(tr("Adulte"));
    m_leftLabel->setText(tr("Gauche"));
    m_rightLabel->setText(tr("Droite"));
    m_footGroup->setTitle(tr("Formule métatarsienne"));
    m_footButtons[0]->setText(tr("Pied grec"));
    m_footButtons[1]->setText(tr("Pied carré"));
    m_footButtons[2]->setText(tr("Pied égyptien"));
    m_shoesGroup->setTitle(tr("Chaussures"));
    m_wearLabel->setText(tr("Usure (gauche, droite)"));
    const QString shoes[] = {tr("Ville"),     tr("Sport"),      tr("A talon"), tr("Plates"),
                             tr("Médicales"), tr("Sur mesure"), tr("Autre")};
    // Pairs text and field by position: index 0 is CHAUSS_VILLE and index 6 CHAUSS_AUTRE.
    for (int i = 0; i < 7; ++i)
        m_checks.value(QLatin1String(kShoeFields[i]))->setText(shoes[i]);
}

void TfmExamen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Text fields become read-only, so their content can still be selected and copied. Boxes and
// checks have no such state and are disabled.
void TfmExamen::setEditing(bool on)
{
    // Set before the widgets change: disabling a box that has the focus can fire its
    // editingFinished, and the handlers must already see that editing is over.
    m_editing = on;
    for (QLineEdit *edit : std::as_const(m_lines))
        edit->setReadOnly(!on);
    for (QLineEdit *edit : std::as_const(m_sheetLines))
        edit->setReadOnly(!on);
    for (QPlainTextEdit *edit : std::as_const(m_memos))
        edit->setReadOnly(!on);
    for (QComboBox *box : std::as_const(m_choices))
        box->setEnabled(on);
    for (QCheckBox *check : std::as_const(m_checks))
        check->setEnabled(on);
    m_pres->setEnabled(on);
    m_path->setEnabled(on);
    m_classGroup->setEnabled(on);
    m_footGroup->setEnabled(on);
}

// Rereads the title and the choice lists of one parameter, numbered from 1; other numbers are
// ignored. Text already in the boxes survives, so this can also run in the middle of an edit.
void TfmExamen::fillParameter(int parameter)
{
    if (parameter < 1 || parameter > kParameterCount)
        return;
    QSqlQuery query(m_data->database());
    // Prepared once and run again for the title and for each side with new values bound. The key
    // order lists the choices in a stable sequence.
    query.prepare(QStringLiteral("SELECT NOM FROM BilanParam WHERE TYPE=:type AND COTE=:cote "
                                 "ORDER BY PK_PARAM"));
    const auto names = [&query](int type, int side) {
        QStringList result;
        query.bindValue(QStringLiteral(":type"), type);
        query.bindValue(QStringLiteral(":cote"), side);
        if (query.exec()) {
            while (query.next())
                result.append(query.value(0).toString());
        }
        return result;
    };
    const QStringList title = names(parameter, kSideTitle);
    // value(0) gives an empty text when the parameter has no title row, where an index access
    // would fail.
    m_parameterLabels[parameter - 1]->setText(title.value(0));
    for (const ChoiceDef &def : kChoiceDefs) {
        if (def.parameter != parameter)
            continue;
        QComboBox *box = m_choices.value(QLatin1String(def.field));
        // clear() empties the edit text, and adding items to an empty box selects the first one.
        // The text is therefore saved and put back, even if it is no longer in the list.
        const QString kept = box->currentText();
        box->clear();
        box->addItems(names(parameter, def.side));
        box->setEditText(kept);
    }
}

void TfmExamen::fillReferenceLists()
{
    // Keeps the text of the box in the same way as fillParameter(). If the query fails the list
    // stays empty but the text remains.
    const auto fill = [this](QComboBox *box, const char *sql) {
        const QString kept = box->currentText();
        box->clear();
        QSqlQuery query(m_data->database());
        if (query.exec(QLatin1String(sql))) {
            while (query.next())
                box->addItem(query.value(0).toString());
        }
        box->setEditText(kept);
    };
    fill(m_pres, "SELECT NOM FROM Pres ORDER BY PK_PRE");
    fill(m_path, "SELECT NOM FROM Path ORDER BY PK_PTH");
}

// Empties the form and forgets every key, so a caller that still needs m_examKey has to copy it
// first. The class buttons are left alone; loadExamination() checks one of them.
void TfmExamen::clearFields()
{
    for (QLineEdit *edit : std::as_const(m_lines))
        edit->clear();
    for (QLineEdit *edit : std::as_const(m_sheetLines))
        edit->clear();
    for (QPlainTextEdit *edit : std::as_const(m_memos))
        edit->clear();
    for (QComboBox *box : std::as_const(m_choices))
        box->setEditText(QString());
    for (QCheckBox *check : std::as_const(m_checks))
        check->setChecked(false);
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop and then restored.
    m_footType->setExclusive(false);
    for (QRadioButton *button : m_footButtons)
        button->setChecked(false);
    m_footType->setExclusive(true);
    m_pres->setEditText(QString());
    m_path->setEditText(QString());
    m_examKey = m_patientKey = m_sheetKey = m_presKey = m_pathKey = 0;
}

// Fills the form from the database, without regard to the editing mode; the callers check that.
// The numbers passed to value() follow the order of the columns in the SELECT, so a column put in
// the middle shifts all the later ones.
bool TfmExamen::loadExamination(int examKey)
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT FK_PAT, DATE_EXA, INTITULE, POIDS, TAILLE, POINTURE, "
                                 "FK_PRE, PRESCDT, PRESC, NOTE, FK_PTH, CLASSE FROM Examen "
                                 "WHERE PK_EXA=:pk"));
    query.bindValue(QStringLiteral(":pk"), examKey);
    // Fails before anything is cleared, so the examination shown until now stays in place.
    if (!query.exec() || !query.next())
        return false;
    clearFields();
    m_examKey = examKey;
    m_patientKey = query.value(0).toInt();
    m_lines.value(QStringLiteral("DATE_EXA"))
        ->setText(dateText(query.value(1).toDate(), m_data->dateFormat()));
    m_lines.value(QStringLiteral("INTITULE"))->setText(query.value(2).toString());
    m_lines.value(QStringLiteral("POIDS"))->setText(query.value(3).toString());
    m_lines.value(QStringLiteral("TAILLE"))->setText(query.value(4).toString());
    m_lines.value(QStringLiteral("POINTURE"))->setText(query.value(5).toString());
    // A NULL reads as 0, which means no correspondent. The same holds for m_pathKey below.
    m_presKey = query.value(6).toInt();
    m_lines.value(QStringLiteral("PRESCDT"))
        ->setText(dateText(query.value(7).toDate(), m_data->dateFormat()));
    m_lines.value(QStringLiteral("PRESC"))->setText(query.value(8).toString());
    m_memos.value(QStringLiteral("NOTE"))->setPlainText(query.value(9).toString());
    m_pathKey = query.value(10).toInt();
    (query.value(11).toInt() == kClassChild ? m_child : m_adult)->setChecked(true);
    // Needs m_presKey and m_pathKey, which have been read above.
    showReferenceNames();
    // The result does not depend on the sheet: an examination without one is loaded with empty
    // sheet fields.
    loadSheet(examKey);
    return true;
}

// Relies on clearFields() having run: when there is no sheet it returns without touching the
// widgets. m_sheetKey then stays 0, which makes post() insert a row instead of updating one.
void TfmExamen::loadSheet(int examKey)
{
    QSqlQuery query(m_data->database());
    // If an examination has several sheets, the one with the lowest key is shown. All columns are
    // fetched because the loops below look them up by field name.
    query.prepare(QStringLiteral("SELECT * FROM Bilan WHERE FK_EXA=:pk ORDER BY PK_BIL"));
    query.bindValue(QStringLiteral(":pk"), examKey);
    if (!query.exec() || !query.next()) {
        m_sheetKey = 0;
        return;
    }
    const auto value = [&query](const QString &field) { return query.value(field); };
    m_sheetKey = value(QStringLiteral("PK_BIL")).toInt();
    m_memos.value(QStringLiteral("INTERRO"))
        ->setPlainText(value(QStringLiteral("INTERRO")).toString());
    m_memos.value(QStringLiteral("DETAIL"))
        ->setPlainText(value(QStringLiteral("DETAIL")).toString());
    // The map keys are the column names, so a box added to kChoiceDefs is loaded here without
    // further code.
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        it.value()->setEditText(value(it.key()).toString());
    for (auto it = m_sheetLines.cbegin(); it != m_sheetLines.cend(); ++it)
        it.value()->setText(value(it.key()).toString());
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        it.value()->setChecked(value(it.key()).toBool());
    const QVariant foot = value(QStringLiteral("FORMULES_META"));
    // The range test protects the array index. A NULL or another number leaves all three buttons
    // unchecked.
    if (!foot.isNull() && foot.toInt() >= 0 && foot.toInt() < 3)
        m_footButtons[foot.toInt()]->setChecked(true);
}

// Gives an empty text for key 0, for a key that is not in the table and for a failed query, so the
// result can go straight into a box.
QString TfmExamen::nameOfKey(const char *table, const char *keyField, int key) const
{
    QSqlQuery query(m_data->database());
    // table and keyField are constants of this file.
    query.prepare(QStringLiteral("SELECT NOM FROM %1 WHERE %2=:pk")
                      .arg(QLatin1String(table), QLatin1String(keyField)));
    query.bindValue(QStringLiteral(":pk"), key);
    if (key <= 0 || !query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

// Turns a typed name into its key, ignoring case and outer blanks. If several rows match, the
// lowest key is taken. 0 means blank, not found or query failed.
int TfmExamen::lookupKey(const char *table, const char *keyField, const QString &name) const
{
    if (name.trimmed().isEmpty())
        return 0;
    QSqlQuery query(m_data->database());
    // %2 stands twice in the text, and arg() replaces both places with the key column.
    query.prepare(QStringLiteral("SELECT %2 FROM %1 WHERE UPPER(NOM)=UPPER(:nom) ORDER BY %2")
                      .arg(QLatin1String(table), QLatin1String(keyField)));
    query.bindValue(QStringLiteral(":nom"), name.trimmed());
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

void TfmExamen::showReferenceNames()
{
    m_pres->setEditText(nameOfKey("Pres", "PK_PRE", m_presKey));
    m_path->setEditText(nameOfKey("Path", "PK_PTH", m_pathKey));
}

// Refused during editing, since loading would overwrite what has been typed.
bool TfmExamen::showExamination(int examKey)
{
    if (m_editing)
        return false;
    return loadExamination(examKey);
}

// Starts an examination dated today with the measurements and class of the patient. The row is
// stored before the user types anything, so the form works on a real key from the start; cancel()
// has to delete it again.
bool TfmExamen::newExamination(int patientKey)
{
    if (m_editing)
        return false;
    QSqlQuery patient(m_data->database());
    patient.prepare(QStringLiteral("SELECT POIDS, TAILLE, POINTURE, CLASSE FROM Patient "
                                   "WHERE PK_PAT=:pk"));
    patient.bindValue(QStringLiteral(":pk"), patientKey);
    if (!patient.exec() || !patient.next())
        return false;
    QSqlQuery insert(m_data->database());
    insert.prepare(QStringLiteral("INSERT INTO Examen (DATE_EXA, FK_PAT, POIDS, TAILLE, "
                                  "POINTURE, CLASSE, FK_USE) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Same order as the column list of the INSERT, because the values are bound by position.
    const QVariantList values{QDate::currentDate(),        patientKey,
                              patient.value(0).toString(), patient.value(1).toString(),
                              patient.value(2).toString(), patient.value(3).toInt(),
                              m_data->currentUser()};
    for (int i = 0; i < values.size(); ++i)
        insert.bindValue(i, values.at(i));
    QString error;
    if (!practice::execOneRow(insert, &error)) {
        practice::messages::error(error, this);
        return false;
    }
    // Reading the new row back fills the form and sets the keys in the same way as for an existing
    // examination.
    if (!loadExamination(insert.lastInsertId().toInt()))
        return false;
    // Lets cancel() delete the row and lets post() copy the measurements to the patient.
    m_created = true;
    setEditing(true);
    m_lines.value(QStringLiteral("INTITULE"))->setFocus();
    return true;
}

bool TfmExamen::modifyExamination(int examKey)
{
    // The mode is tested first, so nothing is reloaded while an edit is going on.
    if (m_editing || !loadExamination(examKey))
        return false;
    m_created = false;
    setEditing(true);
    m_lines.value(QStringLiteral("POINTURE"))->setFocus();
    return true;
}

// Stops at the first bad field, shows its message and puts the focus there. post() relies on this
// check having passed.
bool TfmExamen::checkTypedValues()
{
    struct Check
    {
        const char *field;
        bool positive; // must be a number above 0 (an empty text reads 0)
        const char *message;
    };
    // QT_TR_NOOP only marks the texts for translation; tr() translates the one needed when it is
    // shown.
    const Check kChecks[] = {
        {"POINTURE", true,
         QT_TR_NOOP("Format incorrect pour la pointure du patient ... Corrigez S.V.P. !")},
        {"TAILLE", true,
         QT_TR_NOOP("Format incorrect pour la taille du patient ... Corrigez S.V.P. !")},
        {"POIDS", false,
         QT_TR_NOOP("Format incorrect pour le poids du patient ... Corrigez S.V.P. !")},
    };
    for (const Check &check : kChecks) {
        QLineEdit *edit = m_lines.value(QLatin1String(check.field));
        const auto value = typedNumber(edit->text());
        // An empty field counts as 0, so it passes for POIDS but is refused for TAILLE and
        // POINTURE. A negative number is refused for all three.
        if (!value || *value < 0.0 || (check.positive && *value <= 0.0)) {
            practice::messages::information(tr(check.message), this);
            edit->setFocus();
            return false;
        }
    }
    // The prescription date may be left empty, the examination date may not.
    const struct
    {
        const char *field;
        bool allowEmpty;
    } kDates[] = {{"DATE_EXA", false}, {"PRESCDT", true}};
    for (const auto &date : kDates) {
        QLineEdit *edit = m_lines.value(QLatin1String(date.field));
        if (!typedDate(edit->text(), m_data->dateFormat(), date.allowEmpty)) {
            practice::messages::information(
                tr("Format incorrect pour la date ... Corrigez S.V.P. !"), this);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

// Writes the examination, its sheet and, for a new examination, the patient in one transaction.
// Each step returns false on failure, with the reason in *why, and the steps after it do not run.
// It may change m_sheetKey before a later step fails, which validate() has to undo.
bool TfmExamen::post(QString *error)
{
    QSqlDatabase db = m_data->database();
    return practice::runInTransaction(
        db,
        [this, &db](QString *why) {
            const auto text = [this](const char *field) {
                return m_lines.value(QLatin1String(field))->text().trimmed();
            };
            const int classe = m_child->isChecked() ? kClassChild : kClassAdult;
            QSqlQuery exam(db);
            exam.prepare(QStringLiteral("UPDATE Examen SET DATE_EXA=?, INTITULE=?, POIDS=?, "
                                        "TAILLE=?, POINTURE=?, FK_PRE=?, PRESCDT=?, PRESC=?, "
                                        "NOTE=?, FK_PTH=?, CLASSE=? WHERE PK_EXA=?"));
            // An empty prescription date becomes an invalid QDate here and is stored as NULL
            // below.
            const QDate prescribed =
                typedDate(text("PRESCDT"), m_data->dateFormat(), true).value_or(QDate());
            // One value per mark, in the order of the UPDATE, with m_examKey last for the WHERE.
            // The examination date is dereferenced without a test because checkTypedValues() has
            // already refused a text that is not a date.
            const QVariantList values{*typedDate(text("DATE_EXA"), m_data->dateFormat(), false),
                                      text("INTITULE"),
                                      text("POIDS"),
                                      text("TAILLE"),
                                      text("POINTURE"),
                                      m_presKey,
                                      prescribed.isValid() ? QVariant(prescribed) : QVariant(),
                                      text("PRESC"),
                                      m_memos.value(QStringLiteral("NOTE"))->toPlainText(),
                                      m_pathKey,
                                      classe,
                                      m_examKey};
            for (int i = 0; i < values.size(); ++i)
                exam.bindValue(i, values.at(i));
            if (!practice::execOneRow(exam, why))
                return false;

            // The sheet: every edited field by name (names are this file's constants).
            QStringList fields{QStringLiteral("FK_EXA"), QStringLiteral("INTERRO"),
                               QStringLiteral("DETAIL"), QStringLiteral("FORMULES_META")};
            // The first four values match the four names above. checkedId() is -1 when no foot
            // type is chosen, and NULL is stored then.
            QVariantList sheetValues{
                m_examKey, m_memos.value(QStringLiteral("INTERRO"))->toPlainText(),
                m_memos.value(QStringLiteral("DETAIL"))->toPlainText(),
                m_footType->checkedId() >= 0 ? QVariant(m_footType->checkedId()) : QVariant()};
            // A QHash has no fixed order, which does no harm here because name and value are
            // appended in the same step and stay at the same position.
            for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
                fields.append(it.key());
                sheetValues.append(it.value()->currentText().trimmed());
            }
            for (auto it = m_sheetLines.cbegin(); it != m_sheetLines.cend(); ++it) {
                fields.append(it.key());
                const QString typed = it.value()->text().trimmed();
                // An empty whole size is stored as NULL, while the other sheet lines are stored as
                // typed, even if empty.
                sheetValues.append(it.key() == QLatin1String("POINTURE") && typed.isEmpty()
                                       ? QVariant()
                                       : QVariant(typed));
            }
            for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
                fields.append(it.key());
                sheetValues.append(it.value()->isChecked());
            }
            QSqlQuery sheet(db);
            // Without a sheet yet, the first save creates one; later saves update it.
            if (m_sheetKey == 0) {
                QStringList marks;
                for (int i = 0; i < fields.size(); ++i)
                    marks.append(QStringLiteral("?"));
                sheet.prepare(
                    QStringLiteral("INSERT INTO Bilan (%1) VALUES (%2)")
                        .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            } else {
                // join() supplies "=?" after every name but the last, and the template adds that
                // one: "FK_EXA=?, INTERRO=?" and so on. The sheet key is appended last for the
                // WHERE.
                sheet.prepare(QStringLiteral("UPDATE Bilan SET %1=? WHERE PK_BIL=?")
                                  .arg(fields.join(QStringLiteral("=?, "))));
                sheetValues.append(m_sheetKey);
            }
            for (int i = 0; i < sheetValues.size(); ++i)
                sheet.bindValue(i, sheetValues.at(i));
            if (!practice::execOneRow(sheet, why))
                return false;
            // Keeps the new key, so the next save updates this sheet instead of adding a second
            // one.
            if (m_sheetKey == 0)
                m_sheetKey = sheet.lastInsertId().toInt();

            // A new examination's measurements become the patient's.
            if (m_created && m_acquisitionsAllowed) {
                // Modifying an older examination skips this, so its measurements do not replace
                // those held for the patient.
                QSqlQuery patient(db);
                patient.prepare(QStringLiteral("UPDATE Patient SET POIDS=?, TAILLE=?, POINTURE=?, "
                                               "CLASSE=? WHERE PK_PAT=?"));
                const QVariantList patientValues{text("POIDS"), text("TAILLE"), text("POINTURE"),
                                                 classe, m_patientKey};
                for (int i = 0; i < patientValues.size(); ++i)
                    patient.bindValue(i, patientValues.at(i));
                if (!practice::execOneRow(patient, why))
                    return false;
            }
            return true;
        },
        error);
}

// Checks the fields, resolves the two reference names to keys and saves. On any failure the form
// stays in editing mode with the typed values in place.
bool TfmExamen::validate()
{
    if (!m_editing || !checkTypedValues())
        return false;
    // A box text that names a reference sets the key; any other text leaves it.
    if (const int key = lookupKey("Path", "PK_PTH", m_path->currentText()))
        m_pathKey = key;
    if (const int key = lookupKey("Pres", "PK_PRE", m_pres->currentText()))
        m_presKey = key;
    const int sheetBefore = m_sheetKey;
    QString error;
    if (!post(&error)) {
        m_sheetKey = sheetBefore; // the transaction rolled the sheet back
        practice::messages::error(error, this);
        return false;
    }
    // Copied because the flag is reset before the signal goes out.
    const bool created = m_created;
    m_created = false;
    setEditing(false);
    // Sent last, when editing is off, so a receiver may call showExamination() straight away
    // without being refused.
    Q_EMIT validated(m_examKey, created);
    return true;
}

// Leaves editing without saving. A new examination is deleted and the form emptied; an existing
// one is read again from the database.
void TfmExamen::cancel()
{
    if (!m_editing)
        return;
    setEditing(false);
    if (m_created) {
        // The new examination was posted when it was created: it goes, with any sheet.
        QSqlDatabase db = m_data->database();
        // The key is copied for the lambda, which then needs no access to the form.
        const int key = m_examKey;
        QString error;
        const bool removed = practice::runInTransaction(
            db,
            [&db, key](QString *why) {
                // The sheet refers to the examination by FK_EXA, so it is deleted first. An
                // examination that never got a sheet simply has no row to delete here.
                QSqlQuery sheet(db);
                sheet.prepare(QStringLiteral("DELETE FROM Bilan WHERE FK_EXA=?"));
                sheet.bindValue(0, key);
                QSqlQuery exam(db);
                exam.prepare(QStringLiteral("DELETE FROM Examen WHERE PK_EXA=?"));
                exam.bindValue(0, key);
                // If the first delete fails the second is not tried, and the error reported is
                // that of the query that failed.
                if (!sheet.exec() || !exam.exec()) {
                    *why = (sheet.lastError().isValid() ? sheet : exam).lastError().text();
                    return false;
                }
                return true;
            },
            &error);
        m_created = false;
        if (!removed)
            practice::messages::error(error, this);
        // Done even when the delete failed: the error has been shown and the form no longer holds
        // any examination.
        clearFields();
        return;
    }
    // The key is passed by value, so it survives the clearFields() inside, which sets m_examKey to
    // 0.
    loadExamination(m_examKey);
}

// Runs when the correspondent box is left. An empty or known name is accepted as it is; an unknown
// one can be added to Pres after a question. m_presKey is not changed here: validate() finds the
// key from the text of the box.
void TfmExamen::presExit()
{
    const QString typed = m_pres->currentText().trimmed();
    if (typed.isEmpty())
        return;
    QSqlQuery exact(m_data->database());
    exact.prepare(QStringLiteral("SELECT PK_PRE FROM Pres WHERE NOM=:nom"));
    exact.bindValue(QStringLiteral(":nom"), typed);
    if (exact.exec() && exact.next())
        return;
    bool added = false;
    if (practice::TF_Confirm::ask(tr("Ajout du correspondant") + QStringLiteral(" : \"") + typed +
                                      QStringLiteral("\""),
                                  this) == 1) {
        const auto answer = practice::TfmInputBox::ask(tr("Correspondants"), tr("Prénom"), true,
                                                       QString(), typed, true, this);
        // What is stored is the answer of the input box, where the name may differ from the one
        // first typed.
        const QString name = answer.first.trimmed();
        const QString firstName = answer.second.trimmed();
        if (answer.accepted && !name.isEmpty()) {
            // The same name may occur again with another first name; only the pair must be new.
            // COALESCE makes a NULL first name equal to an empty one.
            QSqlQuery pair(m_data->database());
            pair.prepare(QStringLiteral("SELECT PK_PRE FROM Pres WHERE NOM=:nom AND "
                                        "COALESCE(PRENOM, '')=:prenom"));
            pair.bindValue(QStringLiteral(":nom"), name);
            pair.bindValue(QStringLiteral(":prenom"), firstName);
            if (pair.exec() && pair.next()) {
                practice::messages::information(tr("Référence existante !"), this);
            } else {
                QSqlQuery insert(m_data->database());
                insert.prepare(
                    QStringLiteral("INSERT INTO Pres (NOM, PRENOM) VALUES (:nom, :prenom)"));
                insert.bindValue(QStringLiteral(":nom"), name);
                insert.bindValue(QStringLiteral(":prenom"), firstName);
                QString error;
                if (practice::execOneRow(insert, &error)) {
                    // The list lets the other fields of the new correspondent be typed.
                    TfmPres list(m_data, this);
                    list.selectKey(insert.lastInsertId().toInt());
                    practice::messages::record(list.windowTitle());
                    if (!practice::messages::nonInteractive())
                        list.exec();
                    // Filled again after the list has closed, so changes made there show up. The
                    // refill keeps the old text of the box, which is why the stored name is set
                    // afterwards.
                    fillReferenceLists();
                    m_pres->setEditText(name);
                    added = true;
                } else {
                    practice::messages::error(error, this);
                }
            }
        }
    }
    // Reached when the question was declined, the input box gave no name, the pair already existed
    // or the insert failed. The box goes back to the name of the current key, or to empty when
    // there is none.
    if (!added)
        m_pres->setEditText(nameOfKey("Pres", "PK_PRE", m_presKey));
}

// The counterpart of presExit() for pathologies. A pathology is only a name, so one question is
// enough and no input box or list follows.
void TfmExamen::pathExit()
{
    const QString typed = m_path->currentText().trimmed();
    if (typed.isEmpty())
        return;
    QSqlQuery exact(m_data->database());
    exact.prepare(QStringLiteral("SELECT PK_PTH FROM Path WHERE NOM=:nom"));
    exact.bindValue(QStringLiteral(":nom"), typed);
    if (exact.exec() && exact.next())
        return;
    if (practice::TF_Confirm::ask(tr("Ajout de la pathologie") + QStringLiteral(" : \"") + typed +
                                      QStringLiteral("\""),
                                  this) == 1) {
        QSqlQuery insert(m_data->database());
        insert.prepare(QStringLiteral("INSERT INTO Path (NOM) VALUES (:nom)"));
        insert.bindValue(QStringLiteral(":nom"), typed);
        QString error;
        if (practice::execOneRow(insert, &error)) {
            // The new name must be in the list before the box shows it; returning here skips the
            // reset to the old name below.
            fillReferenceLists();
            m_path->setEditText(typed);
            return;
        }
        practice::messages::error(error, this);
    }
    // Declining or a failed insert brings back the name that belongs to m_pathKey.
    m_path->setEditText(nameOfKey("Path", "PK_PTH", m_pathKey));
}

} // namespace clinical
