/*
 * Shows one patient's identity and a scrollable stack of examination panels, all read from the
 * database by fill. The constructor builds the fixed widgets, sets their texts and fills them; a
 * language change repeats the last two steps. fill removes the old panels before it adds new ones,
 * so it can be called at any time. Printing is left to whoever receives printRequested with the
 * patient's key.
 */
#include "TfmNotes.h"

#include "FormSupport.h"

#include "TF_Data.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace clinical {

TfmNotes::TfmNotes(practice::TF_Data *dataModule, int patientKey, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_patientKey(patientKey)
{
    setObjectName(QStringLiteral("fmNotes"));
    auto *layout = new QVBoxLayout(this);
    auto *patient = new QGridLayout;
    // Adds a caption and its bold value side by side in row 0. The label pointers are passed by
    // address because the members are assigned here; column is the caption's, and the value takes
    // the next one.
    const auto field = [this, patient](QLabel **caption, QLabel **value, const char *name,
                                       int column) {
        *caption = new QLabel(this);
        *value = new QLabel(this);
        (*value)->setObjectName(QLatin1String(name));
        QFont bold = (*value)->font();
        bold.setBold(true);
        (*value)->setFont(bold);
        patient->addWidget(*caption, 0, column);
        patient->addWidget(*value, 0, column + 1);
    };
    field(&m_nameLabel, &m_name, "T_NOM", 0);
    field(&m_firstNameLabel, &m_firstName, "T_PRENOM", 2);
    field(&m_birthLabel, &m_birth, "T_BIRTHDT", 4);
    // Columns 1 and 3 hold the name and first name values, which share the spare width; the birth
    // date keeps its natural size.
    patient->setColumnStretch(1, 1);
    patient->setColumnStretch(3, 1);
    layout->addLayout(patient);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbExamens"));
    // Lets the inner widget follow the width of the scroll area, which the word-wrapped notes need
    // in order to break at the window's edge.
    m_scroll->setWidgetResizable(true);
    auto *inner = new QWidget(m_scroll);
    m_panels = new QVBoxLayout(inner);
    m_scroll->setWidget(inner);
    layout->addWidget(m_scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_print = new QPushButton(this);
    m_print->setObjectName(QStringLiteral("btImprimer"));
    m_print->setAutoDefault(false);
    connect(m_print, &QPushButton::clicked, this, [this] { Q_EMIT printRequested(m_patientKey); });
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btFermer"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(560, 480);
    retranslateUi();
    fill();
}

// Returns at once with the dialog shown and not modal. WA_DeleteOnClose destroys it when it
// closes, so a caller must not keep using the pointer after that.
TfmNotes *TfmNotes::open(practice::TF_Data *dataModule, int patientKey, QWidget *parent)
{
    auto *dialog = new TfmNotes(dataModule, patientKey, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void TfmNotes::retranslateUi()
{
    setWindowTitle(tr("Examens antérieurs"));
    m_nameLabel->setText(tr("Nom"));
    m_firstNameLabel->setText(tr("Prénom"));
    m_birthLabel->setText(tr("Né(e) le"));
    m_print->setText(tr("Imprimer"));
    m_close->setText(tr("Fermer"));
}

void TfmNotes::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        fill(); // dates follow the language
    }
    QDialog::changeEvent(event);
}

void TfmNotes::fill()
{
    QSqlQuery patient(m_data->database());
    patient.prepare(QStringLiteral("SELECT NOM, PRENOM, BIRTHDT FROM Patient WHERE PK_PAT=?"));
    patient.bindValue(0, m_patientKey);
    // When no patient row is read, the three labels keep the text they had.
    if (patient.exec() && patient.next()) {
        m_name->setText(patient.value(0).toString());
        m_firstName->setText(patient.value(1).toString());
        m_birth->setText(dateText(patient.value(2).toDate(), m_data->dateFormat()));
    }
    // takeAt hands over the layout item but not its widget, so both are deleted. The stretch at
    // the end has no widget, and deleting a null pointer does nothing.
    while (QLayoutItem *item = m_panels->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Restarted with the panels, so object names begin at pExamen_1 after each refill and
    // panelCount() matches what is shown.
    m_panelCount = 0;
    QSqlQuery exams(m_data->database());
    // The order a patient's examinations are browsed in (index IDDate).
    exams.prepare(QStringLiteral("SELECT DATE_EXA, INTITULE, NOTE FROM Examen WHERE FK_PAT=? "
                                 "ORDER BY DATE_EXA, PK_EXA"));
    exams.bindValue(0, m_patientKey);
    if (exams.exec()) {
        QWidget *inner = m_scroll->widget();
        while (exams.next()) {
            auto *panel = new QFrame(inner);
            // Panel names are numbered from 1, while the labels inside repeat the same names in
            // each panel and have to be looked up through their panel.
            panel->setObjectName(QStringLiteral("pExamen_%1").arg(++m_panelCount));
            panel->setFrameShape(QFrame::StyledPanel);
            auto *grid = new QGridLayout(panel);
            auto *date = new QLabel(dateText(exams.value(0).toDate(), m_data->dateFormat()), panel);
            date->setObjectName(QStringLiteral("T_DATE_EXA"));
            auto *title = new QLabel(exams.value(1).toString(), panel);
            title->setObjectName(QStringLiteral("T_INTITULE"));
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            auto *note = new QLabel(exams.value(2).toString(), panel);
            note->setObjectName(QStringLiteral("T_NOTE"));
            note->setWordWrap(true);
            // Lets the user select note text with the mouse and copy it.
            note->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(date, 0, 0);
            grid->addWidget(title, 0, 1);
            // The note spans both columns below the date and the title.
            grid->addWidget(note, 1, 0, 1, 2);
            grid->setColumnStretch(1, 1);
            m_panels->addWidget(panel);
        }
    }
    // Takes up the space left under the last panel, so a short list stays at the top. It is
    // removed with the panels on the next fill.
    m_panels->addStretch();
}

} // namespace clinical
