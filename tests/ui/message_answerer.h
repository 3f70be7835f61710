#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

namespace vartik {

// Answers message boxes the way a user does: waits until one is the active modal window,
// reads it, and presses Return. Runs inside the box's own event loop.
class TMessageAnswerer : public QObject {
 public:
  struct TSeen {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool CentredOnScreen = false;
  };

  TMessageAnswerer();

  // The boxes seen since the last call, oldest first.
  std::vector<TSeen> Take();

 private:
  void Poll();

  QTimer timer_;
  std::vector<TSeen> seen_;
};

}  // namespace vartik
