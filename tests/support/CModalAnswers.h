#pragma once
// Answers the modal dialogs a command opens, in order: a message box with one of its
// buttons, a file dialog with a path or with Cancel. Records the texts of the boxes.
#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>

class CModalAnswers {
  public:
    static constexpr int kBox = 0;
    static constexpr int kFileDialog = 1;

    CModalAnswers();

    // A message box answered with the button (QMessageBox::StandardButton).
    void Box(int button) { m_answers.push_back({kBox, button, {}}); }
    // A file dialog: the path, or Cancel when it is empty.
    void File(const QString& path) { m_answers.push_back({kFileDialog, 0, path}); }

    bool AllUsed() const { return m_answers.empty(); }
    const QStringList& Texts() const { return m_texts; }
    // The path each file dialog proposed before it was answered.
    const QStringList& Proposed() const { return m_proposed; }

  private:
    struct Answer {
        int kind;
        int button;
        QString path;
    };

    void Poll();
    // Brings the file dialog being answered to the answer's path, and accepts it once it
    // reports exactly that path.
    void SettleFile();

    std::deque<Answer> m_answers;
    QStringList m_texts;
    QStringList m_proposed;
    // How long (in polls) a file dialog may take to report the answer's path.
    static constexpr int kSettleTicks = 500;

    QPointer<QFileDialog> m_fileDialog;
    QString m_filePath;
    int m_settleTicks = 0;
    QTimer m_timer;
};
