#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <vector>

namespace vartik {

// Answers message boxes the way a user does: waits until one is the active modal window,
// reads it, and closes it with a key or a mouse click on its button. Runs inside the box's
// own event loop.
class TMessageAnswerer : public QObject {
 public:
  enum class TAnswer { Return, Escape, Click };

  struct TSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool CentredOnScreen = false;
    int Answers = 0;  // how many answers it took to close; one is right
  };

  TMessageAnswerer();

  // How the next boxes are answered (Return until told otherwise).
  void AnswerBy(TAnswer answer) { answer_ = answer; }
  // The boxes seen since the last call, oldest first.
  std::vector<TSeen> Take();
  // The most answers any box seen so far took to close.
  [[nodiscard]] int MostAnswers() const { return mostAnswers_; }

 private:
  void Poll();

  QTimer timer_;
  TAnswer answer_ = TAnswer::Return;
  QPointer<QMessageBox> last_;  // the box answered last, to notice one that stays open
  std::vector<TSeen> seen_;
  int mostAnswers_ = 0;
};

}  // namespace vartik
