#include "CUploadWorker.h"

#include "upload/CUploadSession.h"

CUploadWorker::CUploadWorker(QObject* parent) : QObject(parent) {
    qRegisterMetaType<UploadOutcome>();
}

CUploadWorker::~CUploadWorker() {
    Join();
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
