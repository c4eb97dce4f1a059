#pragma once
// A date picker and a time picker that together choose one local time: the date picker's
// year, month and day with the time picker's hour, minute and second.
#include <QObject>
#include <cstdint>

class QDateEdit;
class QTimeEdit;
class QWidget;

// The local time of a date picker's day at a time picker's time of day; shown itself while
// they still show it.
int64_t PickedTime(const QDateEdit* date, const QTimeEdit* time, int64_t shown);

class CTimePickers : public QObject {
    Q_OBJECT
  public:
    // The pickers are children of parent, named by their control ids.
    CTimePickers(QWidget* parent, int dateId, int timeId);

    QDateEdit* DatePicker() const { return m_date; }
    QTimeEdit* TimePicker() const { return m_time; }
    // Both pickers show t.
    void SetTime(int64_t t);
    // The local time the pickers show; t itself while they still show the last SetTime's t.
    int64_t GetTime() const;
    void SetEnabled(bool enabled);

  signals:
    // Either picker changed.
    void Changed();

  private:
    QDateEdit* m_date;
    QTimeEdit* m_time;
    int64_t m_shown = 0;
};
