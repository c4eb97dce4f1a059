#pragma once
// The sterilisation parameters: temperature channel, Td, Z, Ttrip and the display range of
// the F axis, kept in [SterParam] of "Config.ini". OK without a channel, with a field that is
// not a number, or with Z at or below 0 (no finite lethality) is refused with a message that
// names the field and what it must hold, and the dialog stays open.
#include <QDialog>

#include "charts/SterParams.h"

class QComboBox;
class QLineEdit;

class CSterDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSterDlg(QWidget* parent = nullptr);

    // The channels offered, "通道1" to "通道n", for 1 to 64 channels; set before the run.
    void SetChannelCount(int count) { m_channels = count; }
    // The parameters read from the file when the dialog opened, the chosen ones after OK.
    const SterParams& Params() const { return m_params; }

    int exec() override;

  public slots:
    void accept() override;

  private:
    bool ReadField(QLineEdit* field, uint32_t id, float& value);
    static QString FieldName(uint32_t id);
    void Refuse(QWidget* field, const QString& text);

    int m_channels = 0;
    SterParams m_params;
    QComboBox* m_channel;
    QLineEdit* m_td;
    QLineEdit* m_z;
    QLineEdit* m_trip;
    QLineEdit* m_low;
    QLineEdit* m_high;
};
