/*
 * Edits a channel choice and five numbers that are kept in the configuration file. The channel
 * count, m_channels, has to be set before exec, which builds the channel list from it, reads the
 * stored parameters and fills the fields. accept parses each field through ReadField, reports the
 * first problem through Refuse and keeps the dialog open. Once all checks pass, it updates
 * m_params and writes them back to the same file.
 */
#include "reports/CSterDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/LangText.h"
#include "platform/Numeric.h"
#include "platform/ProgramSettings.h"
#include "reports/ReportTextIds.h"
#include "reports/SterConfig.h"

namespace {

constexpr uint32_t kDialog = 187;
constexpr uint32_t kChannelList = 1141;
constexpr uint32_t kTd = 1142;
constexpr uint32_t kZ = 1143;
constexpr uint32_t kTrip = 1144;
constexpr uint32_t kLow = 1022;  // labelled with the display range
constexpr uint32_t kHigh = 1146;
constexpr uint32_t kChannelName = 61300;  // "通道%d"
constexpr int kMaxChannels = 64;

// Seven significant digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a
// double but is shown as 0.1.
QString FloatText(float v) {
    return QString::number(static_cast<double>(v), 'g', 7);
}

}  // namespace

CSterDlg::CSterDlg(QWidget* parent)
    : QDialog(parent),
      m_channel(new QComboBox(this)),
      m_td(new QLineEdit(this)),
      m_z(new QLineEdit(this)),
      m_trip(new QLineEdit(this)),
      m_low(new QLineEdit(this)),
      m_high(new QLineEdit(this)) {
    setWindowTitle(ResDialogText(kDialog, 0));
    m_params.channel = -1;
    m_params.z = 0.0f;
    m_params.high = 0.0f;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ResDialogText(kDialog, kChannelList), this), 0, 0);
    grid->addWidget(m_channel, 0, 1, 1, 3);
    m_channel->setObjectName(QString::number(kChannelList));
    const std::pair<QLineEdit*, uint32_t> fields[] = {{m_td, kTd}, {m_z, kZ}, {m_trip, kTrip}};
    // The loop uses rows 1 to 3 and leaves row at 4, where the low and high fields share a line.
    int row = 1;
    for (const auto& [field, id] : fields) {
        grid->addWidget(new QLabel(ResDialogText(kDialog, id), this), row, 0);
        grid->addWidget(field, row++, 1, 1, 3);
        field->setObjectName(QString::number(id));
    }
    grid->addWidget(new QLabel(ResDialogText(kDialog, kLow), this), row, 0);
    grid->addWidget(m_low, row, 1);
    grid->addWidget(new QLabel("-", this), row, 2);
    grid->addWidget(m_high, row, 3);
    m_low->setObjectName(QString::number(kLow));
    m_high->setObjectName(QString::number(kHigh));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResDialogText(kDialog, 1), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(ResDialogText(kDialog, 2), QDialogButtonBox::RejectRole);
    ok->setObjectName("1");
    cancel->setObjectName("2");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSterDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSterDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// Fills the channel list, then shows the stored parameters.
int CSterDlg::exec() {
    // exec can run more than once on the same dialog, so the entries of the previous run are
    // removed first.
    m_channel->clear();
    // A count outside 1 to 64 leaves the list empty. The current index is then -1 and accept
    // refuses with the channel message.
    if (m_channels >= 1 && m_channels <= kMaxChannels)
        for (int i = 1; i <= m_channels; ++i)
            m_channel->addItem(ResString(kChannelName).replace("%d", QString::number(i)));
    m_params = ReadSterParams(GetConfigIniPath());
    // The stored channel is zero-based while the entries are numbered from 1. With three channels,
    // a stored 2 selects the third entry and a stored 3 selects none.
    m_channel->setCurrentIndex(m_params.channel < m_channel->count() ? m_params.channel : -1);
    m_td->setText(FloatText(m_params.td));
    m_z->setText(FloatText(m_params.z));
    m_trip->setText(FloatText(m_params.trip));
    m_low->setText(FloatText(m_params.low));
    m_high->setText(FloatText(m_params.high));
    return QDialog::exec();
}

// The field's label without its closing colon, to name it in a message.
QString CSterDlg::FieldName(uint32_t id) {
    QString label = ResDialogText(kDialog, id).trimmed();
    // U+FF1A is the full-width colon used in Chinese text, so labels of either language lose their
    // colon.
    while (label.endsWith(':') || label.endsWith(QChar(0xFF1A)))
        label.chop(1);
    return label.trimmed();
}

// The box blocks until it is closed; only then does the focus move to the field to correct.
void CSterDlg::Refuse(QWidget* field, const QString& text) {
    QMessageBox box(QMessageBox::Warning, ResString(reportid::kCaption), text, QMessageBox::Ok,
                    this);
    box.exec();
    field->setFocus();
}

// On failure the user has already been told and value is left unchanged, so callers only need to
// return.
bool CSterDlg::ReadField(QLineEdit* field, uint32_t id, float& value) {
    double v = 0.0;
    // The second test catches numbers that fit a double but not a float: 1e39 parses, yet exceeds
    // the float maximum of about 3.4e38.
    if (!ParseDoubleStrict(field->text().trimmed().toStdString(), v) ||
        !std::isfinite(static_cast<float>(v))) {
        Refuse(field, ResString(reportid::kNotANumber).replace("%s", FieldName(id)));
        return false;
    }
    value = static_cast<float>(v);
    return true;
}

void CSterDlg::accept() {
    SterParams p;
    p.channel = m_channel->currentIndex();
    if (p.channel < 0) {
        Refuse(m_channel, ResString(reportid::kChooseChannel));
        return;
    }
    // The chain stops at the first bad field, so one message appears per attempt. The high field
    // passes kLow because the two range fields share that one label.
    if (!ReadField(m_td, kTd, p.td) || !ReadField(m_z, kZ, p.z) ||
        !ReadField(m_trip, kTrip, p.trip) || !ReadField(m_low, kLow, p.low) ||
        !ReadField(m_high, kLow, p.high))
        return;
    if (!(p.z > 0.0f)) {
        Refuse(m_z, ResString(reportid::kNotAboveZero).replace("%s", FieldName(kZ)));
        return;
    }
    m_params = p;
    WriteSterParams(m_params, GetConfigIniPath());
    QDialog::accept();
}
