#pragma once

#include <QPlainTextEdit>

// A plain text field as tall as its text, wrapped lines included, from `fewest` to
// `most` lines (and never below `leastHeight` pixels); a longer text scrolls.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    GrowingTextEdit(int fewest, int most, int leastHeight, QWidget *parent = nullptr);

    // The lines the text takes at the current width, counted up to one past `most`.
    int lineCount() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    int m_fewest;
    int m_most;
    int m_leastHeight;
};
