#pragma once
// The "About" page: the program's name and what it is for.
#include <QWidget>

namespace varno {

class Aboutpage final : public QWidget {
    Q_OBJECT
public:
    explicit Aboutpage(QWidget* parent = nullptr);
};

}  // namespace varno
