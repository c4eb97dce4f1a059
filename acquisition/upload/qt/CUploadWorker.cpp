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

void CUploadWorker::Start(CUploadSession& session, const UploadJob& job) {
    Join();
    m_thread = std::thread([this, &session, job] {
        const UploadOutcome outcome = session.Transfer(job, *this);
        emit Finished(outcome);
    });
}

void CUploadWorker::Join() {
    if (m_thread.joinable())
        m_thread.join();
}
