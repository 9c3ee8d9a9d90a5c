/*
 * Builds a modal legal notice in code, shows it at start when the settings ask for it, and stores
 * whether it should come back. showAtStart() lets shownAtStart() decide, then runs a dialog that
 * lives on the stack until the call returns. However the notice is closed, by its button, Escape
 * or the window frame, QDialog leads to done(), so that one method is where the tick box reaches
 * the ini file.
 */
#include "TtfCnil.h"

#include "MessageBoxes.h"
#include "PracticeSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace practice {

namespace {

// Primary language identifier of French: the notice concerns French law.
constexpr int kLanguageFrench = 12;

} // namespace

TtfCnil::TtfCnil(const QString &appFolder, QWidget *parent)
    : QDialog(parent)
    , m_appFolder(appFolder)
{
    setObjectName(QStringLiteral("tfCnil"));
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);
    // The row has no parent yet; addLayout() below hands it to the outer layout, which then owns
    // it.
    auto *row = new QHBoxLayout;
    m_noShow = new QCheckBox(this);
    m_noShow->setObjectName(QStringLiteral("cbNoShow"));
    row->addWidget(m_noShow);
    row->addStretch();
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("B_Ok"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(m_ok);
    layout->addLayout(row);
    resize(680, 540);
    // Must come after the widgets are created, because retranslateUi() uses all three pointers
    // without a check.
    retranslateUi();
}

void TtfCnil::retranslateUi()
{
    setWindowTitle(tr("Cnil information"));
    // setPlainText() replaces the whole text, so a repeated call after a language change does not
    // append a second copy.
    m_text->setPlainText(
        tr("Vous allez créer une base de données informatisée de vos patients contenant des "
           "informations médicales confidentielles.\n"
           "\n"
           "La loi n° 78-17 du 6 janvier 1978 relative à l'informatique, aux fichiers et aux "
           "libertés s'applique à ce fichier, notamment :\n"
           "- l'article 26 : toute personne peut s'opposer, pour des raisons légitimes, à ce que "
           "des informations nominatives la concernant fassent l'objet d'un traitement ;\n"
           "- l'article 34 : toute personne justifiant de son identité a le droit d'interroger "
           "le responsable du fichier pour savoir s'il détient des informations la concernant "
           "et d'en obtenir communication ;\n"
           "- l'article 40 : lorsque ce droit d'accès porte sur des informations à caractère "
           "médical, celles-ci ne peuvent être communiquées à l'intéressé que par "
           "l'intermédiaire d'un médecin qu'il désigne à cet effet.\n"
           "\n"
           "En tant que responsable de ce fichier, il vous appartient de connaître les "
           "obligations liées à la conservation des informations relatives à vos patients : "
           "informer vos patients, garantir la sécurité et la confidentialité des données, "
           "n'en conserver que ce qui est nécessaire au suivi médical et pendant la durée "
           "utile, répondre aux demandes d'accès et de rectification.\n"
           "\n"
           "Ce traitement doit être déclaré à la Commission nationale de l'informatique et des "
           "libertés (CNIL) :\n"
           "Commission nationale de l'informatique et des libertés\n"
           "3, place de Fontenoy - TSA 80715\n"
           "75334 PARIS CEDEX 07\n"
           "Téléphone : 01 53 73 22 22\n"
           "Télécopie : 01 53 73 22 00\n"
           "Renseignements : site internet www.cnil.fr (formalités, fiches pratiques) et "
           "permanence de renseignement juridique par téléphone."));
    m_noShow->setText(tr("Ne plus afficher ce message"));
    m_ok->setText(tr("&Ok"));
}

void TtfCnil::changeEvent(QEvent *event)
{
    // The texts are set in code, so an open notice changes language only by setting them again
    // here. The base class still receives every event, this one included.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TtfCnil::shownAtStart(const PracticeSettings &settings)
{
    // Both conditions must hold: with infoCnil on and a language of 9, the result is false and the
    // notice stays away.
    return settings.infoCnil && settings.language == kLanguageFrench;
}

int TtfCnil::showAtStart(const PracticeSettings &settings, const QString &appFolder,
                         QWidget *parent)
{
    // -1 stays distinct from the two usual dialog results, 0 for rejected and 1 for accepted.
    if (!shownAtStart(settings))
        return -1;
    TtfCnil notice(appFolder, parent);
    // Nobody can answer a modal window offscreen: the notice closes as "&Ok" unticked.
    if (messages::nonInteractive()) {
        messages::record(notice.windowTitle());
        // accept() also passes through done(), so this path writes InfoCnil=1 to an existing ini
        // file, just as a click on the button would.
        notice.accept();
        return notice.result();
    }
    return notice.exec();
}

void TtfCnil::done(int result)
{
    const QString ini = equorixIniPath(m_appFolder);
    if (QFileInfo::exists(ini)) {
        // The stored value is the reverse of the box: ticked means "do not show again" and gives
        // "0". The dialog result plays no part, so leaving with Escape stores the box too. Only
        // the file changes; settings already loaded keep their old infoCnil.
        writeIniValue(ini, QStringLiteral("Main"), QStringLiteral("InfoCnil"),
                      m_noShow->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    }
    QDialog::done(result);
}

} // namespace practice
