// Clipping to the z box and the path primitives: every line of the graph is
// clipped segment by segment to the z box (about twice the visible view);
// the parts outside become runs along the box's edges and corners, so that a
// clipped outline stays one closed figure. Then points are converted to
// device pixels and drawn as polylines or Beziers, or added to the open
// device path figure.
#pragma once
#include "graph/graph_state.h"

// ---- kernels (context as parameters) ----

// Clips the segment (x1, y1)-(x2, y2) to box (with its centre): writes four
// points q[0..3] that, drawn in order, give the visible part joined by runs to
// the box corners nearest each end. Returns 2 when both ends are inside
// (edges count), 1 when clipped, 0 when the segment misses the box (then
// only corner points). A coordinate that is not a finite number gives four
// equal corner points and 0.
int clip_segment(const view_box& box, double x1, double y1, double x2, double y2, graph_point q[4]);
// The x of the line through (x1, y1) and (x2, y2) (y1 != y2) at height y,
// rounded once: x1 (y2 - y) + x2 (y - y1) is summed exactly, so no digit of a
// near answer is lost to far ends (infinite beyond the range of doubles).
// With x and y exchanged it gives the y at a given x.
double line_x_at(double x1, double y1, double x2, double y2, double y);
// Removes repeated points and the middle of three points on one horizontal
// or vertical line when it lies between the other two; p[0] is always kept,
// and a list whose points are all equal keeps two. Works in place; returns
// the new count.
int view_remove_redundant_points(graph_point* p, int n);

// ---- drawing with the render's state (render.zbox, the mapping, the path) ----

// view_clip_segment with the z box of the render.
int view_clip_segment(double x1, double y1, double x2, double y2, graph_point q[4]);
// Converts n points to device pixels (log10 first on a logarithmic axis
// unless render.points_in_log_units) and draws them: a polyline, or with
// cont the continuation of the path figure (move_to once per figure, then
// polyline_to). 0.
int view_polyline_to_device(DrawDevice& dev, const graph_point* p, int n, int cont);
// The same for one cubic Bezier p[0..3] (poly_bezier, or poly_bezier_to). 0.
int view_bezier_to_device(DrawDevice& dev, const graph_point p[4], int cont);
// Path mode only: continues the open figure to (x, y) (clipped), or makes
// (x, y) the start of the next figure. No line goes to or from a point that
// is not a finite number: the figure breaks there.
void view_path_line_to(DrawDevice& dev, double x, double y);
// Path mode: the straight line between the far points a and b (either
// way), should the open figure draw one, runs from a through v1, then v2, to
// b: v1 and v2 are two of its points near the z box that place its part in
// the box better than a and b, each rounded on its own, do (the chord of an
// arc far larger than the view, which closing the figure draws). Holds
// until the figure is closed or another begins.
void view_path_line_through(graph_point a, graph_point b, graph_point v1, graph_point v2);
// Path mode: closes the open figure back to its start; always ends the figure.
void view_path_close_figure(DrawDevice& dev);
// A clipped polyline through n points (continue: add to the open figure). 0.
// A point that is not a finite number draws nothing and joins nothing: the
// line goes on from the next finite point (in a path, as a new device figure).
int view_draw_polyline(DrawDevice& dev, const graph_point* p, int n, int cont);
// Whether both coordinates are finite numbers.
bool graph_point_finite(const graph_point& p);
// In path mode: a point that is not a finite number broke the figure (see
// graph_render_state::figure_restart).
void view_break_figure();
// move_to / line_to the device point of axis values (no log step, no clipping).
void graph_move_to(DrawDevice& dev, double x, double y);
void graph_line_to(DrawDevice& dev, double x, double y);
