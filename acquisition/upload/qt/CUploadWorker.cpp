/*
 * Each start joins the previous thread, then runs one session step on a new one. The result goes
 * into a member before the finishing signal is emitted, and the caller reads that member after
 * joining.
 */
#include "CUploadWorker.h"

CUploadWorker::CUploadWorker(QObject* parent) : QObject(parent) {
    qRegisterMetaType<UploadOutcome>();
}

CUploadWorker::~CUploadWorker() {
    Join();
}

void CUploadWorker::StartIdentify(CUploadSession& session, const _tagComParam& param) {
    Join();
    m_thread = std::thread([this, &session, param] {
        m_identified = session.Identify(param);
        emit IdentifyFinished();
    });
}

void CUploadWorker::StartStationRead(CUploadSession& session) {
    Join();
    m_thread = std::thread([this, &session] {
        m_bStationRead = session.ReadStation();
        emit StationReadFinished();
    });
}

void CUploadWorker::Start(CUploadSession& session, const std::string& path,
                          const UploadRange& range, const _tagViewDef& view) {
    Join();
    m_thread = std::thread([this, &session, path, range, view] {
        // Finished is emitted after a failed preparation too, with this outcome as constructed;
        // m_prepared tells the two cases apart.
        UploadOutcome outcome;
        m_prepared = session.Prepare(path, range, view, *this);
        if (m_prepared == PrepareResult::Prepared)
            outcome = session.Transfer(session.Job(), *this);
        emit Finished(outcome);
    });
}

void CUploadWorker::Join() {
    if (m_thread.joinable())
        m_thread.join();
}
