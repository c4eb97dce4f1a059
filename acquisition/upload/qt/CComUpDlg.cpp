/*
 * Leads the user through an upload as a chain of jobs on a worker thread: identify the recorder,
 * read its station, then prepare and transfer the file. Each job ends in a queued signal, and the
 * dialog joins the worker before it uses the results or starts another job. All jobs share one
 * session, so m_bBusy and m_bIdentifying keep a second job from starting beside the first. A
 * cancel is kept twice: in the session, to stop the worker, and in m_bCancelRequested, for the
 * slots that run afterwards.
 */
#include "CComUpDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "CUploadWorker.h"
#include "app/FileDialogFilter.h"
#include "lang/LangText.h"
#include "lang/Resources.h"
#include "platform/ProgramSettings.h"
#include "platform/TimeFormats.h"
#include "platform/TimeZone.h"
#include "settings/CQCom.h"
#include "settings/CQViewDef.h"
#include "upload/UploadTexts.h"

namespace {

constexpr uint32_t kDialog = 166;
constexpr int kIdentifyDelayMs = 800;
constexpr int64_t kDefaultSpan = 3600;  // the pickers offer the newest hour

// Controls of dialog 166 whose texts come from the language library.
constexpr uint32_t kOkId = 1;
constexpr uint32_t kCancelUploadId = 1003;
constexpr uint32_t kUploadAllId = 1068;
constexpr uint32_t kOpenAfterId = 1073;
constexpr uint32_t kRefreshId = 1075;
constexpr uint32_t kRemainingId = 1139;
constexpr uint32_t kStartLabelId = 1076;
constexpr uint32_t kEndLabelId = 1077;
constexpr uint32_t kGroupId = 1078;

// Strings.
constexpr uint32_t kOpenPortFailed = 61217;
constexpr uint32_t kCommFailed = 61219;
constexpr uint32_t kCreateFailed = 61240;
constexpr uint32_t kUnknownDevice = 61248;
constexpr uint32_t kStartAfterEnd = 61249;
constexpr uint32_t kStartTooEarly = 61250;
constexpr uint32_t kEndTooLate = 61251;
constexpr uint32_t kReadingTimes = 61252;
constexpr uint32_t kFileFilter = 61253;
constexpr uint32_t kConfigFailed = 61254;
constexpr uint32_t kCaption = 61236;
constexpr uint32_t kExtension = 61275;
constexpr uint32_t kFileInUse = 61440;

// Control 0 gives the dialog's own caption, as BuildControls uses it for the window title.
QString DialogText(uint32_t control) {
    return ResDialogText(kDialog, control);
}

QDateTime LocalTime(int64_t t) {
    return QDateTime::fromSecsSinceEpoch(t);
}

// The local time of a date picker's day at a time picker's time of day; shown while they still
// show it.
bool PickedTime(const QDateEdit* date, const QTimeEdit* time, int64_t shown, int64_t* t) {
    const QDate d = date->date();
    const QTime tod = time->time();
    return PickedLocalTime(d.year(), d.month(), d.day(), tod.hour(), tod.minute(), tod.second(),
                           shown, t);
}

}  // namespace

CComUpDlg::CComUpDlg(QWidget* parent) : QDialog(parent) {
    m_worker = new CUploadWorker(this);
    // The worker emits from its own thread. Queued delivery with the dialog as context runs the
    // slots on the dialog's thread, where widgets may be touched and where joining the worker
    // cannot mean a thread waiting for itself.
    connect(
        m_worker, &CUploadWorker::ProgressRange, this,
        [this](int maximum) { m_progress->setRange(0, maximum); }, Qt::QueuedConnection);
    connect(
        m_worker, &CUploadWorker::Progress, this,
        [this](int position) { m_progress->setValue(position); }, Qt::QueuedConnection);
    connect(
        m_worker, &CUploadWorker::RemainingTime, this,
        [this](const QString& text) { m_remaining->setText(text); }, Qt::QueuedConnection);
    connect(m_worker, &CUploadWorker::Finished, this, &CComUpDlg::OnWorkerFinished,
            Qt::QueuedConnection);
    connect(m_worker, &CUploadWorker::IdentifyFinished, this, &CComUpDlg::OnIdentifyFinished,
            Qt::QueuedConnection);
    connect(m_worker, &CUploadWorker::StationReadFinished, this, &CComUpDlg::OnStationReadFinished,
            Qt::QueuedConnection);
    BuildControls();
    // No history is known yet, so both ends show the present until ShowIdentification sets them.
    SetPickers(QDateTime::currentSecsSinceEpoch(), QDateTime::currentSecsSinceEpoch());

    // The identification starts once, a moment after the dialog is shown.
    m_rangeText->setText(ResString(kReadingTimes));
    m_cancelUpload->setEnabled(false);
    m_identifyTimer = new QTimer(this);
    m_identifyTimer->setSingleShot(true);
    connect(m_identifyTimer, &QTimer::timeout, this, &CComUpDlg::OnRefresh);
    m_identifyTimer->start(kIdentifyDelayMs);
}

CComUpDlg::~CComUpDlg() {
    // The worker's thread uses m_session, a member of this dialog, so it must have ended before
    // the members are destroyed. The cancel comes first, or the join could wait for a whole
    // transfer.
    if (m_worker->IsRunning()) {
        m_session.RequestCancel();
        m_worker->Join();
    }
}

void CComUpDlg::BuildControls() {
    setWindowTitle(DialogText(0));
    m_rangeText = new QLabel(this);
    m_uploadAll = new QCheckBox(DialogText(kUploadAllId), this);
    m_openAfter = new QCheckBox(DialogText(kOpenAfterId), this);
    m_openAfter->setChecked(true);
    m_startDate = new QDateEdit(this);
    m_startTime = new QTimeEdit(this);
    m_endDate = new QDateEdit(this);
    m_endTime = new QTimeEdit(this);
    for (QDateEdit* date : {m_startDate, m_endDate}) {
        date->setDisplayFormat(timefmt::kPickerDate);
        date->setCalendarPopup(true);
    }
    for (QTimeEdit* time : {m_startTime, m_endTime})
        time->setDisplayFormat(timefmt::kPickerTime);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_remaining = new QLabel(DialogText(kRemainingId), this);
    m_ok = new QPushButton(DialogText(kOkId), this);
    m_refresh = new QPushButton(DialogText(kRefreshId), this);
    m_cancelUpload = new QPushButton(DialogText(kCancelUploadId), this);
    m_ok->setDefault(true);
    // Names for tests and accessibility tools.
    m_ok->setObjectName("ok");
    m_refresh->setObjectName("refresh");
    m_cancelUpload->setObjectName("cancelUpload");
    m_uploadAll->setObjectName("uploadAll");
    m_openAfter->setObjectName("openAfter");
    m_rangeText->setObjectName("rangeText");
    m_remaining->setObjectName("remaining");
    m_progress->setObjectName("progress");

    auto* group = new QGroupBox(DialogText(kGroupId), this);
    auto* pickers = new QGridLayout(group);
    pickers->addWidget(new QLabel(DialogText(kStartLabelId), group), 0, 0);
    pickers->addWidget(m_startDate, 0, 1);
    pickers->addWidget(m_startTime, 0, 2);
    pickers->addWidget(new QLabel(DialogText(kEndLabelId), group), 1, 0);
    pickers->addWidget(m_endDate, 1, 1);
    pickers->addWidget(m_endTime, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openAfter);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_cancelUpload);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rangeText);
    layout->addWidget(m_uploadAll);
    layout->addWidget(group);
    layout->addWidget(m_progress);
    layout->addWidget(m_remaining);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CComUpDlg::accept);
    connect(m_refresh, &QPushButton::clicked, this, &CComUpDlg::OnRefresh);
    connect(m_cancelUpload, &QPushButton::clicked, this, &CComUpDlg::OnCancelUpload);
    connect(m_uploadAll, &QCheckBox::toggled, this, &CComUpDlg::OnUploadAll);
}

// The finished file is opened only when both the owner and the function are set; the owner serves
// only as that condition.
void CComUpDlg::SetOwner(QWidget* owner, OpenFileFunction openFile) {
    m_owner = owner;
    m_openFile = std::move(openFile);
}

void CComUpDlg::Message(uint32_t id, QMessageBox::Icon icon) {
    MessageText(ResString(id), icon);
}

void CComUpDlg::MessageText(const QString& text, QMessageBox::Icon icon) {
    // A replacement takes the text and no box is opened. The default box blocks in an event loop
    // of its own, in which queued signals and timers still arrive.
    if (m_showMessage) {
        m_showMessage(text, icon);
        return;
    }
    QMessageBox box(icon, ResString(kCaption), text, QMessageBox::Ok, this);
    box.exec();
}

void CComUpDlg::OnRefresh() {
    if (m_bBusy || m_bIdentifying)
        return;
    // A refresh by hand before the delay has run out takes the place of the automatic one; a timer
    // left running would identify the recorder a second time.
    m_identifyTimer->stop();
    IdentifyRecorder(false);
}

void CComUpDlg::IdentifyRecorder(bool sayCommFailed) {
    m_ok->setEnabled(false);
    // The failure text is put up in advance and replaced only on success. This is why
    // ShowIdentification can return without a word on NoAnswer: the label already says it.
    m_rangeText->setText(ResString(kCommFailed));
    // The last upload's progress and estimate are over: shown as when the dialog opened.
    m_progress->reset();
    m_remaining->setText(DialogText(kRemainingId));
    _tagComParam param{};
    // Fetched anew for each identification rather than kept in the dialog.
    CQCom().GetComm(&param);
    m_bIdentifying = true;
    m_bSayCommFailed = sayCommFailed;
    m_worker->StartIdentify(m_session, param);
}

void CComUpDlg::OnIdentifyFinished() {
    // An identification that closing interrupted was already joined and is not shown.
    if (!m_bIdentifying)
        return;
    // The join comes before the outcome is read, so the worker has finished writing it and the
    // session belongs to this thread again.
    JoinWorker();
    m_bIdentifying = false;
    ShowIdentification(m_worker->IdentifyOutcome());
    if (m_bSayCommFailed)
        Message(kCommFailed, QMessageBox::Critical);
    // OK comes back after every result, failed ones too; pressing it while the session is
    // unidentified asks the recorder again.
    m_ok->setEnabled(true);
}

// Cancels first so that the join is short. The worker's IdentifyFinished may already be queued by
// then; clearing m_bIdentifying makes OnIdentifyFinished drop it.
void CComUpDlg::StopIdentify() {
    if (!m_bIdentifying)
        return;
    m_session.RequestCancel();
    JoinWorker();
    m_bIdentifying = false;
    m_ok->setEnabled(true);
}

void CComUpDlg::JoinWorker() {
    m_worker->Join();
    // Only after the join, since the session allows a cancel to be taken back only while no other
    // thread uses it. Without this step the old cancel would interrupt the next job's first wait
    // on the link.
    m_session.ClearCancel();
}

void CComUpDlg::ShowIdentification(IdentifyResult result) {
    switch (result) {
        case IdentifyResult::PortFailed:
            Message(kOpenPortFailed, QMessageBox::Critical);
            return;
        case IdentifyResult::UnknownDevice:
            Message(kUnknownDevice, QMessageBox::Critical);
            return;
        case IdentifyResult::NoAnswer:
            return;
        case IdentifyResult::Identified:
            break;
    }
    const int64_t first = m_session.FirstRecordTime();
    const int64_t last = m_session.LastRecordTime();
    m_rangeText->setText(QString::fromStdString(RecordRangeText(first, last)));
    // With the newest record at 1000000 the pickers get 996400 and 1000000.
    SetPickers(last - kDefaultSpan, last);
}

void CComUpDlg::SetPickers(int64_t start, int64_t end) {
    // The exact times are kept beside the widgets, since ReadRange hands them to PickedTime as the
    // times the pickers were given. Set the pickers through this method only, or the two drift
    // apart.
    m_shownStart = start;
    m_shownEnd = end;
    m_startDate->setDate(LocalTime(start).date());
    m_startTime->setTime(LocalTime(start).time());
    m_endDate->setDate(LocalTime(end).date());
    m_endTime->setTime(LocalTime(end).time());
}

// The pickers are only disabled and keep their values, so clearing the box brings the earlier
// choice back.
void CComUpDlg::OnUploadAll() {
    const bool pick = !m_uploadAll->isChecked();
    for (QWidget* picker :
         std::initializer_list<QWidget*>{m_startDate, m_startTime, m_endDate, m_endTime})
        picker->setEnabled(pick);
}

bool CComUpDlg::ReadRange(int64_t* start, int64_t* end) const {
    // The start's result is held back and tested last. Written as one condition starting with it,
    // a failed start would skip the end and leave *end unset.
    const bool from = PickedTime(m_startDate, m_startTime, m_shownStart, start);
    return PickedTime(m_endDate, m_endTime, m_shownEnd, end) && from;
}

// QDialog::accept is not called, so OK starts work and leaves the dialog open. The first OK on an
// unidentified session only identifies the recorder; the upload needs another press once the range
// is shown.
void CComUpDlg::accept() {
    if (m_bBusy || m_bIdentifying)
        return;
    if (!m_session.IsIdentified()) {
        IdentifyRecorder(true);
        return;
    }
    int64_t start = 0;
    int64_t end = 0;
    ReadRange(&start, &end);
    UploadRange range{};
    // The picked times are passed even when everything is wanted; the session then takes the whole
    // history. Otherwise range comes back narrowed to record times: with records at 820, 880, 940
    // and 1000, a choice of 830 to 990 becomes 880 to 940.
    switch (m_session.PlanRange(m_uploadAll->isChecked(), start, end, &range)) {
        case UploadRangeCheck::StartAfterEnd:
            Message(kStartAfterEnd, QMessageBox::Critical);
            return;
        case UploadRangeCheck::StartTooEarly:
            Message(kStartTooEarly, QMessageBox::Critical);
            return;
        case UploadRangeCheck::EndTooLate:
            Message(kEndTooLate, QMessageBox::Critical);
            return;
        case UploadRangeCheck::Ok:
            break;
    }
    StartUpload(range);
}

void CComUpDlg::StartUpload(const UploadRange& range) {
    m_ok->setEnabled(false);
    // Kept for the two later steps, the proposed file name and the worker's start, which run from
    // another slot after this call has returned.
    m_range = range;
    m_bBusy = true;
    m_bCancelRequested = false;
    m_cancelUpload->setEnabled(true);
    m_worker->StartStationRead(m_session);
}

void CComUpDlg::OnStationReadFinished() {
    // This clears the session's cancel but not m_bCancelRequested, which is how a cancel made
    // during the station read is still seen below.
    JoinWorker();
    m_bBusy = false;
    m_cancelUpload->setEnabled(false);
    // A failed or cancelled station read starts nothing; the refresh button brings OK back.
    if (!m_worker->StationRead() || m_bCancelRequested)
        return;
    m_path = AskFileName(QString::fromStdString(m_session.DefaultFileName(m_range)));
    if (m_path.isEmpty()) {
        m_ok->setEnabled(true);
        return;
    }
    // Busy again for the second job. No job runs while the file name is asked for, so the flag and
    // the cancel button are off in between.
    m_bBusy = true;
    m_cancelUpload->setEnabled(true);
    repaint();
    _tagViewDef view{};
    CQViewDef().GetView(&view);
    // The path goes to the session as bytes in the encoding Qt uses for file names; AskFileName
    // decodes its folder the opposite way.
    m_worker->Start(m_session, QFile::encodeName(m_path).toStdString(), m_range, view);
}

// A preparation the user cancelled says nothing.
void CComUpDlg::ShowPrepareFailure(PrepareResult prepared) {
    if (m_bCancelRequested)
        return;
    if (prepared == PrepareResult::FileInUse) {
        MessageText(ResString(kFileInUse) + '\n' + m_path, QMessageBox::Critical);
        return;
    }
    if (prepared == PrepareResult::CreateFailed)
        Message(kCreateFailed, QMessageBox::Critical);
    Message(kConfigFailed, QMessageBox::Critical);
}

void CComUpDlg::OnWorkerFinished(const UploadOutcome& outcome) {
    JoinWorker();
    // The preparation is judged first: the transfer's outcome says something only when the file
    // was prepared.
    const PrepareResult prepared = m_worker->PrepareOutcome();
    if (prepared != PrepareResult::Prepared) {
        ShowPrepareFailure(prepared);
        EndUpload();
        return;
    }
    switch (outcome.end) {
        case UploadEnd::Done:
            MessageText(QString::fromStdString(
                            UploadDoneText(outcome.wallStart, outcome.wallEnd, outcome.totalBytes)),
                        QMessageBox::Information);
            break;
        case UploadEnd::CommFailed:
            Message(kCommFailed, QMessageBox::Information);
            break;
        // A failed write shares the message of a file that could not be created.
        case UploadEnd::WriteFailed:
            Message(kCreateFailed, QMessageBox::Critical);
            break;
        case UploadEnd::Cancelled:
            break;
    }
    // m_bBusy is still set here and during the messages above, so OK, refresh and closing are
    // refused until EndUpload.
    if (outcome.end == UploadEnd::Done && m_openAfter->isChecked() && m_owner && m_openFile)
        m_openFile(m_path);
    EndUpload();
}

void CComUpDlg::EndUpload() {
    m_bBusy = false;
    m_ok->setEnabled(true);
    m_cancelUpload->setEnabled(false);
}

// Only asks for the stop. The dialog stays busy until the running job's finish slot has joined the
// worker, and the disabled button keeps the request from being repeated.
void CComUpDlg::OnCancelUpload() {
    m_bCancelRequested = true;
    m_session.RequestCancel();
    m_cancelUpload->setEnabled(false);
}

QString CComUpDlg::AskFileName(const QString& proposed) {
    if (m_askFileName)
        return m_askFileName(proposed);
    const std::string extension = LoadResString(kExtension);
    const std::string filter = FileDialogFilter(LoadResString(kFileFilter), {extension, extension});
    const QString folder = QFile::decodeName(QByteArray::fromStdString(ReadLastDirFolder()));
    QFileDialog dialog(this, QString(), QDir(folder).filePath(proposed),
                       QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by Qt when the user types a name without an extension.
    dialog.setDefaultSuffix(QString::fromStdString(extension));
    // An empty text stands for a cancelled dialog, which OnStationReadFinished takes as no upload.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void CComUpDlg::reject() {
    if (m_bBusy)
        return;
    StopIdentify();
    QDialog::reject();
}

void CComUpDlg::closeEvent(QCloseEvent* event) {
    if (m_bBusy) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog, so StopIdentify runs twice; the
    // second call finds m_bIdentifying false and returns at once.
    StopIdentify();
    QDialog::closeEvent(event);
}
