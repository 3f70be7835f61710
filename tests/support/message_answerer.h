// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace vartik {

// Answers message boxes the way a user does: waits until one is the active modal window,
// reads it, and closes it with a key or a mouse click on its button, again the same way
// while it stays open. Answers from the event loop, once the action that opened the box is over.
class TMessageAnswerer : public QObject {
 public:
  enum class TAnswer {
    Return,
    Escape,
    Click,  // a left click on the box's button, through the box's own window
  };

  struct TSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool CentredOnScreen = false;
    TAnswer AnsweredBy = TAnswer::Return;
    int Answers = 0;  // how many answers it took to close; one is right
  };

  TMessageAnswerer();

  // How the next boxes are answered (Return until told otherwise): all the same way, or
  // each as `choose` says when it opens.
  void AnswerBy(TAnswer answer);
  void AnswerBy(std::function<TAnswer()> choose);
  // The boxes seen since the last call, oldest first, once the box on show (if any) is closed.
  std::vector<TSeen> Take();
  // The most answers any box seen so far took to close.
  [[nodiscard]] int MostAnswers() const { return mostAnswers_; }

 private:
  void Poll();

  QTimer timer_;
  std::function<TAnswer()> choose_;
  QPointer<QMessageBox> last_;  // the box answered last, to notice one that stays open
  std::vector<TSeen> seen_;
  int mostAnswers_ = 0;
};

}  // namespace vartik
