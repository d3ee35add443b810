#pragma once
// Which display object lies under a stage point, for pointer events such as
// "click": the topmost visible bitmap, text field or drawn sprite shape whose
// box holds the point, inside every clipping mask on its way from the stage.
#include <optional>

#include "plinth/geom/Rectangle.hpp"

namespace plinth::display {

class DisplayObject;
class Graphics;

// The box of the graphics' vector shapes in their own space (line widths
// ignored); none when nothing is drawn.
std::optional<geom::Rectangle> graphicsBounds(const Graphics& graphics);
// The stage-space box of an object's own content and of its visible
// descendants; none when it shows nothing.
std::optional<geom::Rectangle> stageBounds(const DisplayObject& object);
// The deepest topmost object under the point, or none. Invisible objects and
// their descendants, and the masks themselves, are never hit.
DisplayObject* hitTest(DisplayObject& root, double stageX, double stageY);

}  // namespace plinth::display
