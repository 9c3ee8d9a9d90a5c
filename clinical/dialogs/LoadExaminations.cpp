/*
 * Lets the user choose which of a patient's examinations or measures to load, with a preview of
 * one measure. A patient change fills m_exams; selecting a single examination then fills
 * m_measures and shows its first measure, m_shownExam and m_shownMeasure recording what is on
 * view. The choice gathers in m_chosen: accept or a double click fills it, mayClose checks it and
 * may refuse, and closed either drops it or moves the program's current examination to it. Rows of
 * the two lists index the two vectors directly, so each list and its vector must change together.
 */
#include "LoadExaminations.h"

#include "FormSupport.h"
#include "Situation.h"
#include "TMesures.h"

#include "MessageBoxes.h"
#include "TF_Data.h"

#include "veltra.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace clinical {

namespace {

// The examination list's height alone and when it takes the measure list's place too.
constexpr int kExamListHeightPx = 120;
constexpr int kExamListFullHeightPx = 240;
// The measure preview, square like the analysis drawing.
constexpr int kPreviewSidePx = 240;
// Trajectory drawing as the library lays out the plate: 440 mm across, around the polygon
// centre, no background.
constexpr float kPreviewZoom = 1.0f;
constexpr uint8_t kPreviewReference = 0;
constexpr uint8_t kPreviewBackgroundNone = 0;
constexpr uint8_t kPreviewWholePlate = 0;
constexpr int32_t kPreviewDrawOptions = 0;
// Playing a dynamic recording: one image per tick, at the recording's own rate within
// these bounds.
constexpr int kPlayFastestMs = 10;
constexpr int kPlaySlowestMs = 1000;
constexpr int kPlayDefaultMs = 100;

// Types of the measure table: recordings of the suite's other programs and Equora's own.
constexpr char kTypeStatic[] = "S";
constexpr char kTypeDynamic[] = "D";
constexpr char kTypePosturology[] = "P";
constexpr char kTypeCoupled[] = "C";

QTableView *makeList(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // QStandardItem cells are editable by default; without this a double click, which here means
    // "load", would open a cell editor.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

QLabel *boldLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

} // namespace

// retranslateUi writes into widgets made by both builders, so it has to run after them. This
// object is not a widget and receives no language change of its own, hence the filter on m_lists,
// which stands for all the widgets. An empty loadedCount is accepted and counts as no measure
// loaded.
LoadExaminations::LoadExaminations(practice::TF_Data *dataModule, std::function<int()> loadedCount,
                                   QObject *parent)
    : practice::LoadDetail(parent)
    , m_data(dataModule)
    , m_loadedCount(std::move(loadedCount))
{
    buildLists();
    buildPages();
    retranslateUi();
    m_lists->installEventFilter(this);
}

bool LoadExaminations::eventFilter(QObject *watched, QEvent *event)
{
    // The event is still passed on after the captions are rewritten, so the widget handles the
    // language change as usual.
    if (watched == m_lists && event->type() == QEvent::LanguageChange)
        retranslateUi();
    return practice::LoadDetail::eventFilter(watched, event);
}

LoadExaminations::~LoadExaminations()
{
    // The widgets belong to the dialog; a detail destroyed before being placed in one
    // frees them itself.
    for (QWidget *widget : {m_lists.data(), m_examPage.data(), m_measurePage.data()}) {
        if (widget && !widget->parent())
            delete widget;
    }
}

practice::TfmLoad *LoadExaminations::createDialog(practice::TF_Data *dataModule,
                                                  std::function<int()> loadedCount,
                                                  practice::DeleteCommand deleteCommand,
                                                  QWidget *parent)
{
    auto *detail = new LoadExaminations(dataModule, std::move(loadedCount));
    return new practice::TfmLoad(dataModule, detail, std::move(deleteCommand), parent);
}

void LoadExaminations::buildLists()
{
    m_lists = new QWidget;
    m_lists->setObjectName(QStringLiteral("P_Listes"));
    auto *layout = new QVBoxLayout(m_lists);
    layout->setContentsMargins(0, 0, 0, 0);
    m_examCaption = new QLabel(m_lists);
    m_examModel = new QStandardItemModel(0, 2, this);
    m_examList = makeList(m_lists, "DBGridExa", m_examModel);
    m_examList->setMinimumHeight(kExamListHeightPx);
    m_measureCaption = new QLabel(m_lists);
    m_measureModel = new QStandardItemModel(0, 3, this);
    m_measureList = makeList(m_lists, "DBGridMes", m_measureModel);
    m_measureList->setMinimumHeight(kExamListHeightPx);
    m_examList->setColumnWidth(0, 90);
    m_measureList->setColumnWidth(0, 70);
    m_measureList->setColumnWidth(1, 110);
    layout->addWidget(m_examCaption);
    layout->addWidget(m_examList, 1);
    layout->addWidget(m_measureCaption);
    layout->addWidget(m_measureList, 1);
    m_lists->setMinimumWidth(300);

    // The selection model exists only once makeList has set the model, and another setModel call
    // would replace it and lose this connection. The models are therefore created once and only
    // emptied and refilled. The measure list has no such connection: its page follows clicks and
    // explicit calls to showMeasure.
    connect(m_examList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { examinationSelectionChanged(); });
    connect(m_examList, &QTableView::clicked, this,
            [this](const QModelIndex &index) { examinationClicked(index.row()); });
    connect(m_examList, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { examinationDoubleClicked(index.row()); });
    connect(m_measureList, &QTableView::clicked, this,
            [this](const QModelIndex &index) { measureClicked(index.row()); });
    connect(m_measureList, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { measureDoubleClicked(index.row()); });
    practice::installWheelRule(m_examList, [this](int row) { examinationClicked(row); });
    practice::installWheelRule(m_measureList, [this](int row) { measureClicked(row); });
}

void LoadExaminations::buildPages()
{
    // The pages and m_lists are created without a parent because the dialog places them later;
    // until then the destructor is responsible for them.
    m_examPage = new QWidget;
    m_examPage->setObjectName(QStringLiteral("TS_Examen"));
    auto *examForm = new QFormLayout(m_examPage);
    m_examDateCaption = new QLabel(m_examPage);
    m_examDate = boldLabel(m_examPage, "T_DATE_EXA");
    m_examTitleCaption = new QLabel(m_examPage);
    m_examTitle = boldLabel(m_examPage, "T_INTITULE");
    m_examNoteCaption = new QLabel(m_examPage);
    m_examNote = new QPlainTextEdit(m_examPage);
    m_examNote->setObjectName(QStringLiteral("T_NOTE_EXA"));
    m_examNote->setReadOnly(true);
    examForm->addRow(m_examDateCaption, m_examDate);
    examForm->addRow(m_examTitleCaption, m_examTitle);
    examForm->addRow(m_examNoteCaption, m_examNote);

    m_measurePage = new QWidget;
    m_measurePage->setObjectName(QStringLiteral("TS_Mesure"));
    auto *measureLayout = new QVBoxLayout(m_measurePage);
    auto *measureForm = new QFormLayout;
    m_typeCaption = new QLabel(m_measurePage);
    m_type = boldLabel(m_measurePage, "T_TYPE");
    m_situation = new QLabel(m_measurePage);
    m_situation->setObjectName(QStringLiteral("lbSituation"));
    m_situation->setWordWrap(true);
    m_measureNoteCaption = new QLabel(m_measurePage);
    m_measureNote = new QPlainTextEdit(m_measurePage);
    m_measureNote->setObjectName(QStringLiteral("T_NOTE_MES"));
    m_measureNote->setReadOnly(true);
    m_measureNote->setMaximumHeight(60);
    measureForm->addRow(m_typeCaption, m_type);
    measureForm->addRow(QString(), m_situation);
    measureForm->addRow(m_measureNoteCaption, m_measureNote);
    measureLayout->addLayout(measureForm);

    auto *previewFrame = new QFrame(m_measurePage);
    previewFrame->setFrameShape(QFrame::StyledPanel);
    auto *previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->setContentsMargins(1, 1, 1, 1);
    m_preview = new QWidget(previewFrame);
    m_preview->setObjectName(QStringLiteral("pbMesure"));
    // The fixed size keeps the drawing square and the size handed to the library in drawPreview
    // constant, however the dialog is resized.
    m_preview->setFixedSize(kPreviewSidePx, kPreviewSidePx);
    QPalette background = m_preview->palette();
    background.setColor(QPalette::Window, Qt::white);
    m_preview->setPalette(background);
    m_preview->setAutoFillBackground(true);
    previewLayout->addWidget(m_preview);
    measureLayout->addWidget(previewFrame, 0, Qt::AlignHCenter);

    auto *steps = new QHBoxLayout;
    m_previous = new QPushButton(m_measurePage);
    m_previous->setObjectName(QStringLiteral("B_Prev"));
    m_play = new QPushButton(m_measurePage);
    m_play->setObjectName(QStringLiteral("B_Play"));
    m_next = new QPushButton(m_measurePage);
    m_next->setObjectName(QStringLiteral("B_Next"));
    m_imageText = new QLabel(m_measurePage);
    m_imageText->setObjectName(QStringLiteral("lbImage"));
    for (QPushButton *button : {m_previous, m_play, m_next}) {
        // Push buttons inside a dialog are auto-default, so Return could step or play the preview
        // instead of pressing the dialog's own default button.
        button->setAutoDefault(false);
        steps->addWidget(button);
    }
    steps->addWidget(m_imageText, 1);
    measureLayout->addLayout(steps);
    measureLayout->addStretch();
    connect(m_previous, &QPushButton::clicked, this, &LoadExaminations::previousImage);
    connect(m_next, &QPushButton::clicked, this, &LoadExaminations::nextImage);
    connect(m_play, &QPushButton::clicked, this, &LoadExaminations::togglePlay);
    // Playing is nextImage called on a timer, the same slot as the button, so the wrap at the last
    // image makes playback loop until stopPlay.
    m_playTimer = new QTimer(this);
    connect(m_playTimer, &QTimer::timeout, this, &LoadExaminations::nextImage);
}

void LoadExaminations::retranslateUi()
{
    m_examCaption->setText(tr("Examens"));
    m_measureCaption->setText(tr("Mesures"));
    m_examModel->setHorizontalHeaderLabels({tr("Date"), tr("Titre")});
    m_measureModel->setHorizontalHeaderLabels({tr("Heure"), tr("Type"), tr("Note")});
    m_examDateCaption->setText(tr("Date"));
    m_examTitleCaption->setText(tr("Titre"));
    m_examNoteCaption->setText(tr("Note"));
    m_typeCaption->setText(tr("Type"));
    m_measureNoteCaption->setText(tr("Note"));
    m_previous->setText(QStringLiteral("<"));
    m_previous->setToolTip(tr("Image précédente"));
    m_next->setText(QStringLiteral(">"));
    m_next->setToolTip(tr("Image suivante"));
    // The caption depends on the timer, so a language change during playback keeps the stop
    // caption.
    m_play->setText(playing() ? tr("Arrêt") : tr("Lecture"));
}

QWidget *LoadExaminations::lists()
{
    return m_lists;
}

QList<QWidget *> LoadExaminations::pages()
{
    return {m_examPage, m_measurePage};
}

void LoadExaminations::opened()
{
    // A choice left from an earlier opening would otherwise still be counted by mayClose against
    // the slot limit.
    m_chosen.clear();
}

void LoadExaminations::patientChanged(int patientKey)
{
    // The timer has to stop before the lists change, as each tick draws from m_measures. Setting
    // m_shownExam to 0 marks no examination as read, so the selection made below reads the
    // measures afresh even if the same patient comes back.
    stopPlay();
    m_shownExam = 0;
    readExaminations(patientKey);
    // The examination current in the program when it is this patient's, else the first.
    int row = 0;
    if (patientKey == m_data->currentPatient()) {
        for (size_t i = 0; i < m_exams.size(); ++i) {
            if (m_exams[i].key == m_data->currentExamination())
                row = int(i);
        }
    }
    if (m_exams.empty()) {
        // With key 0 readMeasures only empties the list and returns before it reaches the measure
        // page, so both pages have to be blanked here; showMeasure(-1) also resets m_shownMeasure,
        // which would otherwise index an emptied vector.
        readMeasures(0);
        showExamination(-1);
        showMeasure(-1);
    } else {
        // The selection change runs examinationSelectionChanged, which reads the measures and sets
        // m_shownExam. showExamination then finds the same key and only fills the page, so the
        // measures are read once.
        selectExaminations({row});
        showExamination(row);
    }
    Q_EMIT listsChanged();
}

void LoadExaminations::readExaminations(int patientKey)
{
    m_exams.clear();
    // Removing the rows keeps the columns and their header labels; clear() on the model would drop
    // them too.
    m_examModel->removeRows(0, m_examModel->rowCount());
    QSqlQuery query(m_data->database());
    // The order a patient's examinations are browsed in (index IDDate).
    query.prepare(QStringLiteral("SELECT PK_EXA, DATE_EXA, INTITULE, NOTE FROM Examen "
                                 "WHERE FK_PAT=:pat ORDER BY DATE_EXA, PK_EXA"));
    query.bindValue(QStringLiteral(":pat"), patientKey);
    // A failed query leaves the list empty, and patientChanged then treats the patient as one
    // without examinations.
    if (!query.exec())
        return;
    while (query.next()) {
        Examination exam;
        exam.key = query.value(0).toInt();
        exam.date = dateText(query.value(1).toDate(), m_data->dateFormat());
        exam.title = query.value(2).toString();
        exam.note = query.value(3).toString();
        m_examModel->appendRow({new QStandardItem(exam.date), new QStandardItem(exam.title)});
        m_exams.push_back(exam);
    }
}

void LoadExaminations::readMeasures(int examKey)
{
    stopPlay();
    // Recorded before the query, so an examination that has no measures also counts as read and is
    // not queried again at each click.
    m_shownExam = examKey;
    m_measures.clear();
    m_measureModel->removeRows(0, m_measureModel->rowCount());
    if (examKey <= 0)
        return;
    QSqlQuery query(m_data->database());
    // Every measure of the examination, whichever program recorded it.
    query.prepare(QStringLiteral("SELECT PK_MES, HEURE, TYPE, NOTE, FK_DAT, NBIMAGE, FREQUENCE "
                                 "FROM Mesure WHERE FK_EXA=:exa ORDER BY PK_MES"));
    query.bindValue(QStringLiteral(":exa"), examKey);
    if (!query.exec())
        return;
    while (query.next()) {
        Measure measure;
        measure.key = query.value(0).toInt();
        measure.examKey = examKey;
        measure.time = query.value(1).toTime().toString(QStringLiteral("hh:mm:ss"));
        measure.type = query.value(2).toString();
        measure.note = query.value(3).toString();
        measure.trial = query.value(4).toInt();
        // A missing or zero image count becomes 1, which keeps the range 1 to m_images non-empty
        // for the stepping in previousImage and nextImage.
        measure.images = std::max(query.value(5).toInt(), 1);
        measure.frequencyHz = query.value(6).toDouble();
        // The list shows only the first line of the note, to keep rows one line high; the measure
        // page shows it whole. Row and vector entry are added in the same pass, so row n stays
        // m_measures[n].
        m_measureModel->appendRow(
            {new QStandardItem(measure.time), new QStandardItem(typeLabel(measure.type)),
             new QStandardItem(measure.note.section(QLatin1Char('\n'), 0, 0))});
        m_measures.push_back(measure);
    }
    if (!m_measures.empty())
        m_measureList->selectRow(0);
    // Selecting a row in the measure list does not update the page by itself, so the first measure
    // is shown explicitly, or the page is blanked when there is none.
    showMeasure(m_measures.empty() ? -1 : 0);
}

QList<int> LoadExaminations::selectedRows(QTableView *view) const
{
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << index.row();
    // The view reports rows in the order they were selected. Sorted, the choice follows the list
    // instead: clicking row 4, then row 1, gives 1, 4. closed relies on this order when it takes
    // the last chosen measure.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rows outside the list are skipped, and an empty list clears the selection. The current row moves
// first with NoUpdate, which leaves the selection alone; the whole selection is then set in one
// call, so examinationSelectionChanged runs once, not once per row, and already finds the new
// current row.
void LoadExaminations::selectExaminations(const QList<int> &rows)
{
    QItemSelection selection;
    for (const int row : rows) {
        if (row >= 0 && row < m_examModel->rowCount())
            selection.select(m_examModel->index(row, 0), m_examModel->index(row, 1));
    }
    QItemSelectionModel *model = m_examList->selectionModel();
    if (!rows.isEmpty() && rows.last() >= 0 && rows.last() < m_examModel->rowCount())
        model->setCurrentIndex(m_examModel->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Works like selectExaminations over three columns, but only the list changes: neither the measure
// page nor m_shownMeasure follows, so a caller that wants the measure shown must call showMeasure.
void LoadExaminations::selectMeasures(const QList<int> &rows)
{
    QItemSelection selection;
    for (const int row : rows) {
        if (row >= 0 && row < m_measureModel->rowCount())
            selection.select(m_measureModel->index(row, 0), m_measureModel->index(row, 2));
    }
    QItemSelectionModel *model = m_measureList->selectionModel();
    if (!rows.isEmpty() && rows.last() >= 0 && rows.last() < m_measureModel->rowCount())
        model->setCurrentIndex(m_measureModel->index(rows.last(), 0),
                               QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void LoadExaminations::examinationSelectionChanged()
{
    const QList<int> rows = selectedRows(m_examList);
    // Several examinations: their measures are chosen together, so the list of one
    // examination's measures gives way to a longer examination list.
    const bool several = rows.size() > 1;
    m_measureCaption->setVisible(!several);
    m_measureList->setVisible(!several);
    m_examList->setMinimumHeight(several ? kExamListFullHeightPx : kExamListHeightPx);
    // With no row or several rows selected, the measures already read stay in m_measures. When the
    // selection shrinks back to one examination, they are read again only if it is a different
    // one.
    if (rows.size() == 1 && m_exams[size_t(rows.first())].key != m_shownExam)
        readMeasures(m_exams[size_t(rows.first())].key);
    Q_EMIT listsChanged();
}

namespace {

// Makes row the list's current row, alone selected, unless it is current already (a click
// with the selection keys keeps the others).
void selectRowOf(QTableView *view, int row)
{
    // After a mouse click the row is normally current already, so a Ctrl or Shift selection
    // survives. The selection is replaced only when the row comes from elsewhere, such as the
    // wheel rule.
    if (row < 0 || row >= view->model()->rowCount() || view->currentIndex().row() == row)
        return;
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
}

} // namespace

void LoadExaminations::examinationClicked(int row)
{
    // The selection has to be settled first, because showExamination looks at the number of
    // selected rows to decide whether to read measures.
    selectRowOf(m_examList, row);
    showExamination(row);
    Q_EMIT pageRequested(kExamPage);
}

void LoadExaminations::measureClicked(int row)
{
    selectRowOf(m_measureList, row);
    showMeasure(row);
    Q_EMIT pageRequested(kMeasurePage);
}

void LoadExaminations::showExamination(int row)
{
    const bool valid = row >= 0 && row < int(m_exams.size());
    const Examination exam = valid ? m_exams[size_t(row)] : Examination{};
    m_examDate->setText(exam.date);
    m_examTitle->setText(exam.title);
    m_examNote->setPlainText(exam.note);
    // While several examinations are selected the measure list is hidden, so a click among them
    // fills the examination page and leaves the measures unread. The key test avoids a second read
    // when the selection change has already done it.
    if (valid && selectedRows(m_examList).size() <= 1 && exam.key != m_shownExam)
        readMeasures(exam.key);
}

QString LoadExaminations::typeLabel(const QString &type) const
{
    if (type == QLatin1String(kTypeStatic))
        return tr("Statique");
    if (type == QLatin1String(kTypeDynamic))
        return tr("Dynamique");
    if (type == QLatin1String(kTypePosturology))
        return tr("Posturologique");
    if (type == QLatin1String(kTypeCoupled))
        return tr("Couplage");
    if (type == QLatin1String(kEquoraMeasureType))
        return tr("Posturographie");
    // A type that is not known here is shown as its raw code rather than left blank.
    return type;
}

QString LoadExaminations::situationText(int trial) const
{
    QSqlQuery query(m_data->database());
    query.prepare(
        QStringLiteral("SELECT CodeType, Situation, FK_Stimu FROM Posturo WHERE ID_Acq=:id"));
    query.bindValue(QStringLiteral(":id"), trial);
    // A trial without a row in Posturo gives an empty text, as does a failed query, and the
    // measure page then simply shows no situation.
    if (!query.exec() || !query.next())
        return QString();
    const QString label = situationLabel(
        query.value(1).toString(), stimulationNames(m_data->database(), query.value(2).toInt()),
        LabelForm::Long);
    return tr("Protocole : ") + query.value(0).toString() + QLatin1Char('\n') + label;
}

void LoadExaminations::showMeasure(int row)
{
    // Playback belongs to the measure shown before; left running, the timer would step through the
    // new one. An index outside m_measures becomes -1, the mark for no measure that drawPreview,
    // togglePlay and accept test for.
    stopPlay();
    m_shownMeasure = row >= 0 && row < int(m_measures.size()) ? row : -1;
    if (m_shownMeasure < 0) {
        m_type->clear();
        m_situation->clear();
        m_measureNote->clear();
        m_image = m_images = 1;
    } else {
        const Measure &measure = m_measures[size_t(m_shownMeasure)];
        m_type->setText(typeLabel(measure.type));
        m_situation->setText(measure.type == QLatin1String(kEquoraMeasureType)
                                 ? situationText(measure.trial)
                                 : QString());
        m_measureNote->setPlainText(measure.note);
        m_images = measure.images;
        // A trajectory is drawn whole; a dynamic recording from its first image.
        m_image = measure.type == QLatin1String(kTypeDynamic) ? 1 : m_images;
    }
    // Stepping makes sense only for a dynamic recording of more than one image. One with 50 images
    // opens at "1 / 50" with the buttons enabled; a trajectory with 50 opens at "50 / 50" with
    // them disabled, since its last image number stands for the whole trace.
    const bool dynamic = m_shownMeasure >= 0 &&
                         m_measures[size_t(m_shownMeasure)].type == QLatin1String(kTypeDynamic) &&
                         m_images > 1;
    for (QPushButton *button : {m_previous, m_play, m_next})
        button->setEnabled(dynamic);
    drawPreview();
}

void LoadExaminations::drawPreview()
{
    if (m_shownMeasure < 0) {
        m_imageText->clear();
        m_preview->update();
        return;
    }
    const Measure &measure = m_measures[size_t(m_shownMeasure)];
    m_imageText->setText(QStringLiteral("%1 / %2").arg(m_image).arg(m_images));
    // Without a positive trial number there is nothing to ask the library for; only the image
    // counter has been updated.
    if (measure.trial <= 0)
        return;
    // The library is given the widget and its size before either draw call. The size fits the
    // 16-bit parameters because the preview is fixed at 240 pixels a side.
    VTInitDraw(m_preview, 0, 0, static_cast<int16_t>(m_preview->height()),
               static_cast<int16_t>(m_preview->width()));
    // Equora's own measures are drawn as a trajectory by VTDrawCG and those of the other programs
    // by VTDraw; both take the trial number, not the measure's key.
    if (measure.type == QLatin1String(kEquoraMeasureType)) {
        VTDrawCG(measure.trial, m_image, 0, 0, kPreviewZoom, kPreviewReference,
                 kPreviewBackgroundNone);
    } else {
        VTDraw(measure.trial, m_image, kPreviewWholePlate, kPreviewDrawOptions);
    }
    m_preview->update();
}

void LoadExaminations::previousImage()
{
    // Steps back and wraps: with 3 images the sequence is 3, 2, 1, 3.
    m_image = m_image > 1 ? m_image - 1 : m_images;
    drawPreview();
}

void LoadExaminations::nextImage()
{
    m_image = m_image < m_images ? m_image + 1 : 1;
    drawPreview();
}

bool LoadExaminations::playing() const
{
    return m_playTimer && m_playTimer->isActive();
}

void LoadExaminations::togglePlay()
{
    if (playing()) {
        stopPlay();
        return;
    }
    // The play button's enabled state, set in showMeasure, is what tells a playable recording, so
    // this call is ignored for the other types.
    if (m_shownMeasure < 0 || !m_play->isEnabled())
        return;
    const double frequencyHz = m_measures[size_t(m_shownMeasure)].frequencyHz;
    // One image lasts 1000 / frequency milliseconds, rounded and then bounded: 40 Hz gives 25 ms,
    // 200 Hz would give 5 and is raised to 10, 0.5 Hz would give 2000 and is lowered to 1000. A
    // frequency of zero or less, which is also how an empty field reads, plays at 100 ms.
    const int intervalMs = frequencyHz > 0 ? std::clamp(int(std::lround(1000.0 / frequencyHz)),
                                                        kPlayFastestMs, kPlaySlowestMs)
                                           : kPlayDefaultMs;
    m_playTimer->start(intervalMs);
    m_play->setText(tr("Arrêt"));
}

void LoadExaminations::stopPlay()
{
    if (!m_playTimer)
        return;
    // The caption is reset together with the timer, so calling this when nothing plays does no
    // harm and callers need not test first.
    m_playTimer->stop();
    m_play->setText(tr("Lecture"));
}

// Asks the database instead of m_measures, which holds the measures of one examination only. The
// result keeps the order of examKeys and, within each, the order of the measure keys; recordings
// of other types are left out, and an examination whose query fails adds nothing.
QList<ChosenMeasure> LoadExaminations::equoraMeasuresOf(const QList<int> &examKeys) const
{
    QList<ChosenMeasure> chosen;
    for (const int examKey : examKeys) {
        QSqlQuery query(m_data->database());
        query.prepare(QStringLiteral("SELECT PK_MES FROM Mesure WHERE FK_EXA=:exa AND TYPE=:type "
                                     "ORDER BY PK_MES"));
        query.bindValue(QStringLiteral(":exa"), examKey);
        query.bindValue(QStringLiteral(":type"), QLatin1String(kEquoraMeasureType));
        if (!query.exec())
            continue;
        while (query.next())
            chosen.append({examKey, query.value(0).toInt()});
    }
    return chosen;
}

// Turns the selection on the given page into m_chosen and returns the code to close with, or
// nothing for a page that is neither of the two. The choice may be empty, or on the measure page
// hold other types; mayClose judges it afterwards.
std::optional<int> LoadExaminations::accept(int page)
{
    m_chosen.clear();
    if (page == kExamPage) {
        QList<int> keys;
        QList<int> rows = selectedRows(m_examList);
        // With nothing selected, the current row stands in for the selection.
        if (rows.isEmpty() && m_examList->currentIndex().isValid())
            rows << m_examList->currentIndex().row();
        for (const int row : rows)
            keys << m_exams[size_t(row)].key;
        m_chosen = equoraMeasuresOf(keys);
        return kLoadMeasures;
    }
    if (page == kMeasurePage) {
        QList<int> rows = selectedRows(m_measureList);
        if (rows.isEmpty() && m_shownMeasure >= 0)
            rows << m_shownMeasure;
        for (const int row : rows)
            m_chosen.append({m_measures[size_t(row)].examKey, m_measures[size_t(row)].key});
        return kLoadMeasures;
    }
    return std::nullopt;
}

bool LoadExaminations::mayClose(int result)
{
    // Leaving for the patient page loads nothing, so the choice must not count against the limit
    // below.
    if (result == kLoadPatientPage)
        m_chosen.clear();
    const int loaded = m_loadedCount ? m_loadedCount() : 0;
    // The measures already loaded count too: with the eight places named in the message, 6 loaded
    // and 2 chosen pass, while 6 and 3 are refused as a whole. The choice is emptied on refusal
    // because the sum is taken whatever the close code, and a stale choice would block the next
    // attempt.
    if (loaded + m_chosen.size() > kSlotCount) {
        practice::messages::information(tr("Vous pouvez charger au maximum 8 mesures !"),
                                        m_lists->window());
        m_chosen.clear();
        return false;
    }
    if (result == kLoadMeasures) {
        for (const ChosenMeasure &c : std::as_const(m_chosen)) {
            const auto found =
                std::find_if(m_measures.begin(), m_measures.end(),
                             [&c](const Measure &m) { return m.key == c.measureKey; });
            // A key absent from m_measures comes from an examination whose measures are not
            // listed; it passes because equoraMeasuresOf has already filtered by type. A single
            // measure of another type refuses the entire choice.
            if (found != m_measures.end() && found->type != QLatin1String(kEquoraMeasureType)) {
                practice::messages::information(tr("Veuillez sélectionner une mesure ") +
                                                    QStringLiteral("Equora"),
                                                m_lists->window());
                m_chosen.clear();
                return false;
            }
        }
    }
    return true;
}

void LoadExaminations::closed(int result)
{
    stopPlay();
    // Neither way out loads a measure, so the program's current examination is left as it was.
    if (result == practice::kLoadCancel || result == kLoadPatientPage) {
        m_chosen.clear();
        return;
    }
    // The examination the choice came from becomes the program's current one.
    int examKey = m_chosen.isEmpty() ? 0 : m_chosen.last().examKey;
    // An examination without Equora measures gives an empty choice, and the current row then
    // supplies the key. Otherwise the last chosen measure decides: with examinations 12 and 15
    // chosen in that order, 15 becomes current.
    if (examKey == 0 && m_examList->currentIndex().isValid())
        examKey = m_exams[size_t(m_examList->currentIndex().row())].key;
    if (examKey > 0)
        m_data->setCurrentExamination(examKey);
}

void LoadExaminations::examinationDoubleClicked(int row)
{
    if (row < 0 || row >= int(m_exams.size()))
        return;
    // Reduces a multiple selection to the row double-clicked, so the lists, the page and the
    // choice agree. The choice is filled here without accept, because this path closes with a code
    // of its own.
    selectExaminations({row});
    showExamination(row);
    m_chosen = equoraMeasuresOf({m_exams[size_t(row)].key});
    Q_EMIT closeRequested(kLoadExamPage);
}

void LoadExaminations::measureDoubleClicked(int row)
{
    if (row < 0 || row >= int(m_measures.size()))
        return;
    // accept takes the selected rows, so the measure shown here decides only when the list has no
    // selection.
    showMeasure(row);
    if (accept(kMeasurePage))
        Q_EMIT closeRequested(kLoadMeasures);
}

// Keeps the order of m_chosen, and is empty after a cancel or a refused close.
QList<int> LoadExaminations::chosenMeasureKeys() const
{
    QList<int> keys;
    for (const ChosenMeasure &c : m_chosen)
        keys << c.measureKey;
    return keys;
}

// Names one item at most, even when several rows are selected: the current row for examinations,
// the measure on view for measures. Key 0 means there is nothing to delete on that page.
practice::DeleteRequest LoadExaminations::deleteRequest(int page) const
{
    if (page == kExamPage) {
        const QModelIndex current = m_examList->currentIndex();
        if (current.isValid() && current.row() < int(m_exams.size()))
            return {practice::DeleteTarget::Examination, m_exams[size_t(current.row())].key};
        return {practice::DeleteTarget::Examination, 0};
    }
    if (page == kMeasurePage) {
        if (m_shownMeasure >= 0)
            return {practice::DeleteTarget::Measure, m_measures[size_t(m_shownMeasure)].key};
        return {practice::DeleteTarget::Measure, 0};
    }
    return {};
}

} // namespace clinical
