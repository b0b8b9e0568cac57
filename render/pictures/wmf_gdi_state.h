// The device context a metafile plays on, as GDI keeps it: the selected pen,
// brush and font, colours, modes, position and window; the object table the
// records create objects in and select them from; and the stack of states
// that SaveDC and RestoreDC push and pop.
#pragma once

#include "render/pictures/wmf_records.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <variant>
#include <vector>

namespace zentrope::render::wmf {

struct Pen {
    QPen pen;
};
struct Brush {
    QBrush brush;
};
struct Font {
    QFont font;
    double height = 12;
    double escapementDegrees = 0;
};
/// Palettes, regions and the like: they take a slot and are otherwise ignored.
struct OtherObject { };
using GdiObject = std::variant<Pen, Brush, Font, OtherObject>;

/// The objects of the create records (CreatePenIndirect, CreateBrushIndirect,
/// CreateFontIndirect).
Pen penFrom(const RecordParameters& record);
Brush brushFrom(const RecordParameters& record);
Font fontFrom(const RecordParameters& record);

struct DeviceState {
    Pen pen{QPen(Qt::black, 0)};
    QBrush brush{Qt::white};
    Font font;
    QColor textColor{Qt::black};
    QColor backgroundColor{Qt::white};
    bool opaqueBackground = false;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
    QPointF windowOrigin;
    QSizeF windowExtent{1, 1};
};

class GdiState {
public:
    DeviceState& current() { return m_current; }
    const DeviceState& current() const { return m_current; }

    /// Puts the object in the lowest free slot of the table, as GDI does.
    void create(GdiObject object);
    /// Makes the object in `index` the current pen, brush or font; an empty
    /// or unknown slot changes nothing.
    void select(quint16 index);
    /// Frees `index`; what is selected stays selected.
    void remove(quint16 index);

    /// Pushes the current state (SaveDC).
    void save();
    /// Pops states (RestoreDC): a negative `level` counts back from the last
    /// save, a positive one names the save by its depth. Returns how many
    /// states were popped; none when the level names no saved state.
    int restore(qint16 level);
    int savedCount() const { return static_cast<int>(m_saved.size()); }

private:
    DeviceState m_current;
    std::vector<DeviceState> m_saved;
    std::vector<std::optional<GdiObject>> m_objects;
};

} // namespace zentrope::render::wmf
