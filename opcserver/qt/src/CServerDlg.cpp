/*
 * Shows the meters, their live values and the serial settings, and drives the polling service from
 * its buttons. The constructor loads the meter table, gives the same table to the callback and the
 * service, then starts polling; the service's notifications come back as queued RefreshValues
 * calls on the window's thread. Values and connection states are read under the service's record
 * lock. Adding or deleting a meter stops the service first, then changes the table, the callback
 * and the lists. OnExit ends open dialogs, clients and service in that order before the window
 * closes.
 */
#include "opcserver/CServerDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "opcserver/CAboutDlg.h"
#include "opcserver/CAddMeterDlg.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/MeterTableEdit.h"
#include "opcserver/OpcConfig.h"
#include "opctoolkit/OpcToolkit.h"
#include "platform/CodePage.h"

namespace {

const QString kNotice = QStringLiteral("提示...");
const QString kWriteFailed = QStringLiteral("参数保存失败!无法写入配置文件!");

QString FromGbk(const char* gbk) {
    return QString::fromStdString(GbkToUtf8(gbk));
}

std::string ToGbk(const QString& text) {
    return Utf8ToGbk(text.toStdString());
}

QString TableFullText() {
    return QStringLiteral("添加失败，仪表数量已达上限%1台!").arg(kMaxMeters);
}

// Covers the results where no meter was added. WriteFailed does not come here, since OnAddMeter
// then keeps the meter and only warns.
QString RefusalText(AddResult result) {
    if (result == AddResult::TableFull)
        return TableFullText();
    if (result == AddResult::BadName)
        return QStringLiteral(
            "添加失败，名称不能为空，不能含制表符，首尾不能有空格，也不能用引号括起!");
    return QStringLiteral("添加失败，已有相同名称或相同地址存在!");
}

// A name the file held as the user can see it: in quotes, a control character as its picture.
QString ShownStoredName(const std::string& gbk) {
    // The conversion ends at a NUL byte: the pieces between NUL bytes are converted one by one
    // (no GBK character holds a NUL byte).
    QString text;
    size_t start = 0;
    for (;;) {
        // Example: the 4 bytes A, NUL, B, tab. The first pass finds nul = 1, converts A and moves
        // start to 2; the second finds no NUL, so min gives the size 4, B and tab are converted
        // and the loop ends.
        const size_t nul = std::min(gbk.find('\0', start), gbk.size());
        text += QString::fromStdString(GbkToUtf8(std::string_view(gbk).substr(start, nul - start)));
        if (nul == gbk.size())
            break;
        text += QChar(0);  // pictured below like the other control characters
        start = nul + 1;
    }
    for (QChar& c : text) {
        // Unicode's control pictures start at U+2400 in code order, so a tab (9) becomes U+2409;
        // DEL (0x7F) lies outside that run and has its own picture.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return QStringLiteral("“") + text + QStringLiteral("”");
}

using RenamedMeters = std::vector<std::pair<std::string, std::string>>;

// The header and a line "stored → loaded" for each meter, when there is one.
void ListRenamed(QStringList* lines, const QString& header, const RenamedMeters& renamed,
                 QString (*shown)(const std::string&)) {
    if (!renamed.empty())
        *lines << header;
    for (const auto& [stored, given] : renamed)
        *lines << shown(stored) + QStringLiteral(" → ") + FromGbk(given.c_str());
}

// Why the socket's folder was refused, %1 standing for the socket.
QString FolderProblem(FolderCheck check) {
    switch (check) {
        case FolderCheck::NotAFolder:
            return QStringLiteral("%1 的文件夹是一个文件，不是文件夹");
        case FolderCheck::SymbolicLink:
            return QStringLiteral("%1 的文件夹是符号链接，不是真正的文件夹");
        case FolderCheck::NoParent:
            return QStringLiteral("%1 的文件夹无法建立，其上级文件夹不存在");
        case FolderCheck::CannotCreate:
            return QStringLiteral("%1 的文件夹无法建立或无法读取");
        default:
            return QStringLiteral("%1 的文件夹属于其他用户或他人可写");
    }
}

// Both callers hold the service's record lock while this reads the flag.
QString StateText(const _tagStationInfo& meter) {
    return meter.bConnected != 0 ? QStringLiteral("已连接") : QStringLiteral("未连接");
}

enum MeterColumn { kNumber, kName, kAddress, kChannels, kState, kRemark };

// Full-row selection with grid lines, as both lists show their rows.
void MakeGridList(QTreeWidget* list, const QStringList& headers) {
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"
        "QTreeView::item:selected { background: palette(highlight); "
        "color: palette(highlighted-text); }"));
    list->setHeaderLabels(headers);
}

}  // namespace

// The order matters: the controls must exist before OnInitDialog fills them, and the table is
// loaded before the callback and the service are built on it. OnInitDialog starts the service, so
// it comes last.
CServerDlg::CServerDlg(CPollService::Parts parts, bool useTray, QWidget* parent) : QDialog(parent) {
    BuildControls();
    const MeterLoadReport loaded = LoadMeters(OpcIniPath(), &m_table);
    m_pCallback = new CServerCallback(m_table);
    // Posted, never sent: the stop waits for the poll thread, which must never wait for us.
    m_service = std::make_unique<CPollService>(m_table, *m_pCallback, parts, [this] {
        QMetaObject::invokeMethod(this, &CServerDlg::RefreshValues, Qt::QueuedConnection);
    });
    OnInitDialog(useTray, loaded);
}

// Stops the service while the window and its table still exist, since the service and its
// notifications use both.
CServerDlg::~CServerDlg() {
    m_service->StopService();
}

QPushButton* CServerDlg::AddButton(const char* id, const QString& text,
                                   void (CServerDlg::*handler)()) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(id));
    button->setAutoDefault(false);  // Enter acts on no button
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

void CServerDlg::BuildControls() {
    setWindowTitle(QStringLiteral("Pellaton"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    m_meterList = new QTreeWidget(this);
    m_meterList->setObjectName(QStringLiteral("1009"));
    MakeGridList(m_meterList,
                 {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("地址"),
                  QStringLiteral("通道"), QStringLiteral("状态"), QStringLiteral("备注")});
    const int meterWidths[] = {45, 80, 45, 50, 50, 160};
    for (int c = 0; c < 6; ++c)
        m_meterList->setColumnWidth(c, meterWidths[c]);
    connect(m_meterList, &QTreeWidget::itemClicked, this, &CServerDlg::SelectMeter);
    m_valueList = new QTreeWidget(this);
    m_valueList->setObjectName(QStringLiteral("1011"));
    MakeGridList(m_valueList, {QStringLiteral("名称"), QStringLiteral("值")});
    m_valueList->setColumnWidth(0, 90);
    m_valueList->setColumnWidth(1, 80);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("1003"));
    m_socketState = new QLabel(this);
    m_socketState->setObjectName(QStringLiteral("socketState"));
    m_socketState->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_socketState->setWordWrap(true);
    m_socketState->hide();
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("1004"));
    m_baud = new QComboBox(this);
    m_baud->setObjectName(QStringLiteral("1005"));
    // The box follows the order of kBaudRates, so an index in it is also an index in that array;
    // OnSetComm relies on this.
    for (int rate : kBaudRates)
        m_baud->addItem(QString::number(rate));

    m_start = AddButton("1000", QStringLiteral("启动服务"), &CServerDlg::OnStartService);
    m_stop = AddButton("1001", QStringLiteral("停止服务"), &CServerDlg::OnStopService);
    QPushButton* exit = AddButton("1002", QStringLiteral("退出"), &CServerDlg::OnExit);
    QPushButton* comm = AddButton("1006", QStringLiteral("设置串口"), &CServerDlg::OnSetComm);
    QPushButton* add = AddButton("1007", QStringLiteral("添加仪表"), &CServerDlg::OnAddMeter);
    QPushButton* remove = AddButton("1008", QStringLiteral("删除仪表"), &CServerDlg::OnDeleteMeter);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_meterList, 3);
    lists->addWidget(m_valueList, 2);
    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("串口:"), this));
    settings->addWidget(m_port);
    settings->addWidget(new QLabel(QStringLiteral("波特率:"), this));
    settings->addWidget(m_baud);
    settings->addWidget(comm);
    settings->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_start, m_stop, add, remove, exit})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_status);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(m_socketState);
    layout->addLayout(settings);
    layout->addLayout(buttons);
    resize(720, 360);
}

// The ports go into the box before LoadPortIndex picks one, because only an entry that exists can
// be selected. The toolkit gets the callback before the service starts polling.
void CServerDlg::OnInitDialog(bool useTray, const MeterLoadReport& loaded) {
    const std::string ini = OpcIniPath();
    m_baud->setCurrentIndex(LoadBaudIndex(ini));
    for (const std::string& port : PortChoices(ini))
        m_port->addItem(QString::fromStdString(port));
    m_port->setCurrentIndex(LoadPortIndex(ini));
    FillMeterList();
    if (useTray) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setToolTip(QStringLiteral("Brimlet Server1.0"));
        auto* menu = new QMenu(this);
        menu->addAction(QStringLiteral("关于 Pellaton(&A)..."), this, &CServerDlg::OnAbout);
        m_tray->setContextMenu(menu);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) {
                        showNormal();
                        activateWindow();
                    }
                });
        m_tray->show();
    }
    OpcSetCallback(m_pCallback);
    ShowSocketState();
    OnStartService();
    ReportLoadedMeters(loaded);
    if (!useTray)
        show();
}

// Gathers renamed duplicates, renamed unfit names and meters past the limit in one message, or
// shows none. Unfit names go through ShownStoredName, because an outer space or a control
// character would be hard to see.
void CServerDlg::ReportLoadedMeters(const MeterLoadReport& loaded) {
    QStringList lines;
    ListRenamed(&lines, QStringLiteral("以下仪表的名称与前面的仪表相同(不分大小写)，已改用新名称:"),
                loaded.renamed, [](const std::string& gbk) { return FromGbk(gbk.c_str()); });
    ListRenamed(&lines,
                QStringLiteral("以下仪表的名称首尾有空格、用引号括起或含控制字符，已改用新名称:"),
                loaded.unfit, ShownStoredName);
    if (loaded.notLoaded > 0)
        lines << QStringLiteral("配置文件中另有%1台仪表超出上限%2台，未载入!")
                     .arg(loaded.notLoaded)
                     .arg(kMaxMeters);
    // Told once the window's loop runs: the service does not wait for the answer.
    if (!lines.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, text = lines.join(QLatin1Char('\n'))] { Notice(kNotice, text); },
            Qt::QueuedConnection);
}

// Serving leaves problem empty, which hides the label; the prefix set below is then not seen. The
// other states give a sentence that holds the socket's path.
void CServerDlg::ShowSocketState() {
    const QString path = QFile::decodeName(QByteArray::fromStdString(OpcGetSocketPath()));
    QString problem;
    switch (OpcGetSocketState()) {
        case OpcSocketState::Serving:
            break;
        case OpcSocketState::FolderRefused:
            problem = FolderProblem(OpcGetSocketFolderCheck()).arg(path);
            break;
        case OpcSocketState::InUse:
            problem = QStringLiteral("%1 已被另一个 Pellaton 使用").arg(path);
            break;
        default:
            problem = QStringLiteral("无法建立套接字 %1").arg(path);
            break;
    }
    m_socketState->setText(QStringLiteral("客户端无法连接: ") + problem);
    m_socketState->setVisible(!problem.isEmpty());
}

void CServerDlg::Notice(const QString& caption, const QString& text) {
    QMessageBox::information(this, caption, text);
}

void CServerDlg::ShowServiceState() {
    m_start->setEnabled(!IsRunning());
    m_stop->setEnabled(IsRunning());
}

// Reads the serial settings from the ini file at each start, so values saved by OnSetComm take
// effect here. The start button stays disabled until the attempt and its message are over;
// ShowServiceState then enables the button that fits the result.
void CServerDlg::OnStartService() {
    m_start->setEnabled(false);
    LoadComParam(OpcIniPath(), &m_comParam);
    const StartResult result = m_service->StartService(m_comParam);
    if (result == StartResult::Started) {
        m_status->setText(QStringLiteral("开启服务成功!"));
    } else {
        m_status->setText(QStringLiteral("开启服务失败!"));
        Notice(kNotice, result == StartResult::PortFailed
                            ? QStringLiteral("打开串口失败!请检测串口设备!")
                            : QStringLiteral("加载驱动失败!请以厂家联系"));
    }
    ShowServiceState();
}

void CServerDlg::OnStopService() {
    if (IsRunning()) {
        m_service->StopService();
        m_status->setText(QStringLiteral("服务停止!"));
    }
    ShowServiceState();
}

// Reached from the exit button, SIGTERM or SIGINT, and the end of the session. m_exiting is set
// before the dialogs are closed, because closing one lets a waiting OnAddMeter or OnDeleteMeter go
// on, and these must see it and leave the table alone.
void CServerDlg::OnExit() {
    m_exiting = true;
    CloseOpenDialogs();
    // The clients go first: the poll thread's stop may wait for the address-space lock, which
    // their listings take in turn.
    OpcStopServing();
    OnStopService();
    done(QDialog::Accepted);
}

void CServerDlg::CloseOpenDialogs() {
    // A dialog or menu left open would keep its own event loop, and the program, running.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        // Menus can be nested, so after each close the next active popup is taken. A popup that
        // refuses to close comes back as the same pointer, and the loop ends instead of spinning.
        QWidget* next = QApplication::activePopupWidget();
        popup = next != popup ? next : nullptr;
    }
    // findChildren searches the whole tree below the window, so a range prompt opened over the add
    // dialog is found too.
    for (QDialog* dialog : findChildren<QDialog*>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

// The file's settings are loaded first, so that parameters without a control here are kept when
// the record is written back. A running service is not touched: the new port and rate count from
// its next start.
void CServerDlg::OnSetComm() {
    const std::string ini = OpcIniPath();
    LoadComParam(ini, &m_comParam);
    // currentIndex is -1 when nothing is selected; max turns that into the first rate.
    m_comParam.nBaudrate = kBaudRates[std::max(0, m_baud->currentIndex())];
    const std::string port = m_port->currentText().toStdString();
    // Clearing the array and copying at most its size less one keeps a NUL at the end; a longer
    // port name is cut.
    std::memset(m_comParam.szPort, 0, sizeof m_comParam.szPort);
    std::strncpy(m_comParam.szPort, port.c_str(), sizeof m_comParam.szPort - 1);
    if (SaveComParam(ini, &m_comParam))
        Notice(kNotice, QStringLiteral("参数设置成功!请重新启动服务!"));
    else
        Notice(kNotice, kWriteFailed);
}

// The limit is checked before the form opens, so that nobody fills it in for nothing; AddMeter can
// still answer TableFull. The service stays stopped afterwards, whether or not a meter was added.
void CServerDlg::OnAddMeter() {
    if (m_table.size() >= kMaxMeters) {
        Notice(QStringLiteral("提示"), TableFullText());
        return;
    }
    OnStopService();
    CAddMeterDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted || m_exiting)
        return;
    auto meter = MakeMeter(dialog.m_nAddr, ToGbk(dialog.m_strName), ToGbk(dialog.m_strDes),
                           dialog.m_nChnl, dialog.m_bIsAcc);
    const AddResult result = AddMeter(OpcIniPath(), m_table, std::move(meter));
    if (result == AddResult::Refused || result == AddResult::BadName ||
        result == AddResult::TableFull) {
        Notice(QStringLiteral("提示"), RefusalText(result));
        return;
    }
    // The new meter is the last in the table, so back() and the last index name it. WriteFailed
    // comes this far too: the meter is in use, and the user is warned about the file.
    m_pCallback->AddMeter(m_table.back());
    AppendMeterRow(static_cast<int>(m_table.size()) - 1);
    if (result == AddResult::WriteFailed)
        Notice(kNotice, kWriteFailed);
}

void CServerDlg::OnDeleteMeter() {
    OnStopService();
    const int row = m_meterList->indexOfTopLevelItem(m_meterList->currentItem());
    if (row < 0)
        return;
    if (QMessageBox::warning(this, QStringLiteral("警告..."), QStringLiteral("确定要删除该站点？"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes ||
        m_exiting)
        return;
    // The callback gets its reference while the entry is still in the table; DeleteMeter comes
    // after it for that reason.
    m_pCallback->RemoveMeter(m_table[static_cast<size_t>(row)]);
    const bool saved = DeleteMeter(OpcIniPath(), m_table, static_cast<size_t>(row));
    // The old index may now lie past the end or name another meter, so the selection is cleared
    // before the list is rebuilt with fresh numbers.
    SetCurrentMeter(-1);
    FillMeterList();
    if (!saved)
        Notice(kNotice, kWriteFailed);
}

void CServerDlg::OnAbout() {
    CAboutDlg(this).exec();
}

void CServerDlg::AppendMeterRow(int index) {
    const _tagStationInfo& meter = *m_table[static_cast<size_t>(index)].info;
    auto* row = new QTreeWidgetItem(m_meterList);
    row->setText(kNumber, QString::number(index + 1));
    row->setText(kName, FromGbk(meter.strName));
    row->setText(kAddress, QString::asprintf("%02d", meter.nAddr));
    row->setText(kChannels, QString::asprintf("%02d", meter.nChnl));
    std::lock_guard lock(m_service->RecordLock());
    row->setText(kState, StateText(meter));
    row->setText(kRemark, FromGbk(meter.strDes));
}

// Rebuilds the rows in table order: other methods use a row's number as its index in the table.
// clear also drops the current row, so it is set again when a meter is current.
void CServerDlg::FillMeterList() {
    m_meterList->clear();
    for (size_t i = 0; i < m_table.size(); ++i)
        AppendMeterRow(static_cast<int>(i));
    if (m_nCurrent >= 0)
        m_meterList->setCurrentItem(m_meterList->topLevelItem(m_nCurrent));
}

// Does nothing for the meter already shown, so the regular value refreshes that pass through here
// keep their rows.
void CServerDlg::SetCurrentMeter(int index) {
    if (index == m_nCurrent)
        return;
    m_nCurrent = index;
    FillValueRows();
}

// Puts the instantaneous rows first and the totals after them. A meter with 4 channels and totals
// gets 8 rows, 0 to 3 and 4 to 7; RefreshValues counts on this layout.
void CServerDlg::FillValueRows() {
    m_valueList->clear();
    if (m_nCurrent < 0)
        return;
    const _tagStationInfo& meter = *m_table[static_cast<size_t>(m_nCurrent)].info;
    for (int c = 1; c <= meter.nChnl; ++c)
        new QTreeWidgetItem(m_valueList, {QString::asprintf("%d通道瞬时流量", c)});
    for (int c = 1; meter.bIsAcc != 0 && c <= meter.nChnl; ++c)
        new QTreeWidgetItem(m_valueList, {QString::asprintf("%d通道累积流量", c)});
}

void CServerDlg::SelectMeter() {
    const int row = m_meterList->indexOfTopLevelItem(m_meterList->currentItem());
    if (row < 0) {
        m_valueList->clear();
    } else {
        // -2 differs from every row and from -1, so the early return in SetCurrentMeter cannot
        // apply.
        m_nCurrent = -2;  // a click always rebuilds the rows
        SetCurrentMeter(row);
    }
    RefreshValues();
}

void CServerDlg::RefreshValues() {
    const int row = m_meterList->indexOfTopLevelItem(m_meterList->currentItem());
    if (row < 0) {
        m_valueList->clear();
        RefreshMeterStatus();
        return;
    }
    // Makes sure the value rows belong to this meter before they are written: topLevelItem gives
    // null for a missing row, and the loop below does not test for it.
    SetCurrentMeter(row);
    const _tagStationInfo& meter = *m_table[static_cast<size_t>(row)].info;
    {
        std::lock_guard lock(m_service->RecordLock());
        // A channel's total sits nChnl rows after its value: with 4 channels, c = 1 writes rows 1
        // and 5.
        for (int c = 0; c < meter.nChnl; ++c) {
            m_valueList->topLevelItem(c)->setText(1, QString::asprintf("%.3f", meter.fValue[c]));
            if (meter.bIsAcc != 0)
                m_valueList->topLevelItem(meter.nChnl + c)
                    ->setText(1, QString::asprintf("%.2f", meter.dTotal[c]));
        }
    }
    // RefreshMeterStatus takes the record lock itself, so the block above gives it back first.
    RefreshMeterStatus();
}

// Updates the state column of all meters, not just the selected one; a table entry without a row
// is skipped.
void CServerDlg::RefreshMeterStatus() {
    std::lock_guard lock(m_service->RecordLock());
    for (size_t i = 0; i < m_table.size(); ++i) {
        if (QTreeWidgetItem* row = m_meterList->topLevelItem(static_cast<int>(i)))
            row->setText(kState, StateText(*m_table[i].info));
    }
}

void CServerDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_tray != nullptr)
        hide();
}

void CServerDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The hide is queued, so it runs after Qt has finished handling the state change.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray != nullptr)
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

// QDialog itself would reject on Escape and could press a default button on Enter, so these keys
// are swallowed here; the others keep its handling.
void CServerDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;  // the dialog ends by its exit button alone
        default:
            QDialog::keyPressEvent(event);
    }
}

// exec blocks until the menu closes, so a local menu lives long enough, and CloseOpenDialogs can
// end it as the active popup.
void CServerDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("关于 Pellaton(&A)..."), this, &CServerDlg::OnAbout);
    menu.exec(event->globalPos());
}
