#pragma once
// The upload worker: runs the session's identification, its station read, or the file
// preparation and the transfer from immutable copies of what the dialog chose, on a thread of
// its own and passes every report on as a queued signal to the dialog's thread. The thread is
// owned here and joined, never detached.
#include <QMetaType>
#include <QObject>
#include <QString>
#include <thread>

#include "upload/CUploadSession.h"

Q_DECLARE_METATYPE(UploadOutcome)

class CUploadWorker : public QObject, public IUploadProgress {
    Q_OBJECT
  public:
    explicit CUploadWorker(QObject* parent = nullptr);
    ~CUploadWorker() override;

    // Starts the identification with a copy of the serial parameters; the session must not
    // be touched by anyone else until IdentifyFinished.
    void StartIdentify(CUploadSession& session, const _tagComParam& param);
    // What the last identification came to; valid once joined.
    IdentifyResult IdentifyOutcome() const { return m_identified; }
    // Starts the station read; the session must not be touched by anyone else until
    // StationReadFinished.
    void StartStationRead(CUploadSession& session);
    // Whether the last station read succeeded; valid once joined.
    bool StationRead() const { return m_bStationRead; }
    // Prepares the file for path and, when that succeeded, runs the transfer; the session must
    // not be touched by anyone else until Finished.
    void Start(CUploadSession& session, const std::string& path, const UploadRange& range,
               const _tagViewDef& view);
    // What the last preparation came to; valid once joined.
    PrepareResult PrepareOutcome() const { return m_prepared; }
    bool IsRunning() const { return m_thread.joinable(); }
    // Waits for the thread (after Finished, or after a cancel request).
    void Join();

    void OnProgressRange(int maximum) override { emit ProgressRange(maximum); }
    void OnProgress(int position) override { emit Progress(position); }
    void OnRemainingTime(const std::string& text) override {
        emit RemainingTime(QString::fromStdString(text));
    }

  signals:
    void ProgressRange(int maximum);
    void Progress(int position);
    void RemainingTime(const QString& text);
    void Finished(const UploadOutcome& outcome);
    void IdentifyFinished();
    void StationReadFinished();

  private:
    std::thread m_thread;
    IdentifyResult m_identified = IdentifyResult::NoAnswer;
    bool m_bStationRead = false;
    PrepareResult m_prepared = PrepareResult::Prepared;
};
