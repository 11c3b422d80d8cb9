// The sheets of a report on screen, one under another in a scrolling
// column. Only the sheets in view are painted, each into an image at the
// current zoom; a few of those images are kept for the next paint. Its
// rows are read from the renderer's source one sheet at a time, so a job
// of any size opens as fast as a job of one sheet.
#pragma once

#include "ReportRenderer.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>

namespace report {

class SheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Fixed };

    // renderer may be null (a report that cannot be bound): the view then
    // shows message in place of sheets. The renderer must outlive the view.
    SheetView(const Renderer *renderer, const QSizeF &sheetTwips, QWidget *parent = nullptr);
    ~SheetView() override;

    void setMessage(const QString &text);

    // Sheets shown: the plan's, and one empty sheet for a report without
    // rows; none without a renderer.
    int pageCount() const { return m_pageCount; }
    const PagePlan &plan() const { return m_plan; }
    // The sheet (0-based) at the top of the view.
    int currentPage() const;
    // Scrolls so that the top of sheet page (0-based, clamped) is at the
    // top of the view.
    void showPage(int page);

    ZoomMode zoomMode() const { return m_mode; }
    // The zoom in percent of the sheet's real size on this screen.
    double zoomPercent() const;
    void setZoomMode(ZoomMode mode);
    void setZoomPercent(double percent);
    void zoomIn();
    void zoomOut();

    // Whether any sheet was painted into the visible viewport.
    bool sheetShown() const { return m_shown; }
    // Sheets drawn so far (a sheet kept as an image is drawn once).
    int sheetsDrawn() const { return m_drawn; }
    // Where sheet page (0-based) lies in viewport coordinates.
    QRect sheetRect(int page) const;
    // The sheets (0-based) that a paint of the viewport now shows.
    QList<int> visiblePages() const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(double percent);
    // The first time a sheet was painted on screen.
    void firstSheetShown();
    // A sheet could not be drawn (its rows could not be read).
    void sheetFailed(const QString &description);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Sheet {
        int page = -1;
        QImage image;  // null: painted straight onto the screen
        QString error; // the sheet could not be drawn
    };
    struct Rows {
        int page = -1;
        QVector<QVariantList> rows;
    };

    QSize sheetPixels() const;
    qint64 stride() const;
    qint64 maxTop() const;
    double actualScale() const;
    double fitScale(ZoomMode mode) const;
    void applyScale(double scale);
    void updateScrollBars();
    void setTop(qint64 top);
    void pageMaybeChanged();
    Sheet &sheet(int page);
    // The rows of a sheet, read once for the few sheets last asked for;
    // throws ReportError.
    const QVector<QVariantList> &rowsOf(int page);
    void drawSheet(QPainter &painter, int page, const QRect &rect);
    void drawRows(QPainter &painter, int page, const QVector<QVariantList> &rows, double scale) const;

    const Renderer *m_renderer;
    QSizeF m_sheetTwips;
    PagePlan m_plan;
    int m_pageCount = 0;
    QString m_message;
    ZoomMode m_mode = ZoomMode::FitWidth;
    double m_scale = 0.05;  // pixels per twip
    qint64 m_top = 0;       // pixels from the column's top to the view's top
    qint64 m_unit = 1;      // pixels per step of the vertical scroll bar
    bool m_settingBars = false;
    int m_lastPage = -1;
    QList<Sheet> m_sheets;  // most recently used first
    QList<Rows> m_rows;     // most recently used first
    bool m_shown = false;
    int m_drawn = 0;
};

} // namespace report
