#pragma once

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <memory>

#include "core/day_clock.h"
#include "ui/u_vartik.h"

namespace vartik {

// Every problem gets its own seed, and every run of a test deals the same problems.
DayClock SteppingClock();

// Opens the window and plays the drill through it as a user does; shared by the window's
// test programs.
class TFormDriver {
 protected:
  // Shows a fresh window and makes it active: with no window manager nothing else does.
  void OpenForm();
  void CloseForm() { form_.reset(); }

  template <typename T>
  T* Control(const char* name) const {
    auto* const control = form_->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(control != nullptr);
    return control;
  }
  [[nodiscard]] QLineEdit* Edit(int number) const {
    return Control<QLineEdit>(Name("Edit", number));
  }
  [[nodiscard]] QPushButton* Button(int number) const {
    return Control<QPushButton>(Name("Button", number));
  }
  [[nodiscard]] QLabel* Label(int number) const { return Control<QLabel>(Name("Label", number)); }
  static QByteArray Name(const char* kind, int number) {
    return QByteArray(kind) + QByteArray::number(number);
  }

  // Clicks through the window, the way the platform delivers a real click.
  void Click(QWidget* control) const;
  void EnterLargestDividend(const QString& text) const;
  void FocusEntry() const;
  // Enters the largest dividend and clicks "Pokračuj", which must deal a problem.
  void StartWith(const QString& largestDividend) const;
  void Answer(bool right) const;
  [[nodiscard]] QString Score() const { return Label(7)->text(); }

  std::unique_ptr<TForm1> form_;
};

}  // namespace vartik
