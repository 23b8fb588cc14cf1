#pragma once
// The scatter box of a tree page: the class symbols of the selected node's
// instances on the page's two chosen features, worked out again at each
// paint for the box's size. The box draws from the node and definition its
// page gives it, which the page takes back before that node's run is
// released; without them, or with an axis that cannot be plotted, it draws
// nothing.
#include <QFrame>

#include "workbench/engine/scatterplot.h"

namespace varno {

class Scatterbox final : public QFrame {
    Q_OBJECT
public:
    explicit Scatterbox(QWidget* parent = nullptr);

    void setsource(const Tnode* node, const TData* data, const Tscatteraxes& axes);
    void clearsource() { setsource(nullptr, nullptr, {}); }
    const Tnode* node() const { return node_; }

    // The points the box draws at its present size; none when it draws nothing.
    std::optional<std::vector<Tscatterpoint>> points() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Tnode* node_ = nullptr;
    const TData* data_ = nullptr;
    Tscatteraxes axes_;
};

}  // namespace varno
