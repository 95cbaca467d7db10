// Runs work on the thread of a Qt object and waits for it: at once when the caller is that
// thread, otherwise through a blocking queued call.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <type_traits>

namespace talvo {

template <typename F>
auto OnThreadOf(QObject* context, F work) {
  using R = std::invoke_result_t<F>;
  if (QThread::currentThread() == context->thread()) return work();
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
  } else {
    R result{};
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection, &result);
    return result;
  }
}

}  // namespace talvo
