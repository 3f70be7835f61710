#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace vartik {

// The ways a user closes a message box.
enum class TAnswerBy {
  Return,
  Escape,
  Click,  // a left click on the box's button, through the box's own window
};

// Answers message boxes the way a user does: waits until one is the active modal window,
// reads it, and answers it, by Return unless told otherwise. Runs inside the box's own event
// loop.
class TMessageAnswerer : public QObject {
 public:
  struct TSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool CentredOnScreen = false;
    TAnswerBy AnsweredBy = TAnswerBy::Return;
    // Whether that one answer closed the box. When it did not, Return closed it after.
    bool ClosedByTheAnswer = false;
  };

  explicit TMessageAnswerer(TAnswerBy answerBy = TAnswerBy::Return);

  // How the boxes that open from now on are answered: always the same way, or as `choose`
  // says for each box.
  void AnswerBy(TAnswerBy answerBy);
  void AnswerBy(std::function<TAnswerBy()> choose);

  // The boxes seen since the last call, oldest first.
  std::vector<TSeen> Take();

 private:
  void Poll();

  std::function<TAnswerBy()> choose_;
  QTimer timer_;
  std::vector<TSeen> seen_;
};

}  // namespace vartik
