// Ellipses far larger than the z box. Their visible part spans less of a
// turn than a double can tell apart near pi / 2 or pi, and points computed
// from the centre and a parameter angle are off by more than the view is
// wide; so cutting at angle events (shape_ellipse.h) joins the wrong points.
// Such a figure is drawn from the view instead: where it crosses the z box's
// edges and which of the box's corners it holds are found from the box's
// centre, with the centre's offset from the ellipse summed exactly, and the
// outline of (ellipse and box) is walked counter-clockwise: the box's edges
// where they lie inside the ellipse, Bezier pieces of the ellipse between
// the crossings where it runs inside the box. A chord or pie cuts the box by
// the half-planes of its straight sides first; an arc is the curved part of
// its chord's outline.
#pragma once
#include "graph/graph_state.h"

// How many box sizes (the z box's width across, its height up) the turned
// ellipse's half extent must pass in either direction before it is drawn
// this way. Within this range the angle events place the curve well.
constexpr double huge_ellipse_box_sizes = 281474976710656.0;  // 2^48

// Whether the ellipse of radii a, b (both above 0) turned by the angle of
// sine s and cosine c is drawn from the view: its half width or half height
// is more than huge_ellipse_box_sizes of the z box's.
bool shape_ellipse_is_huge(double a, double b, double s, double c, const view_box& zbox);

// One step of the outline: a line to p[0], or a Bezier with controls p[0],
// p[1] to p[2]. cut: for a line, the cut whose line it runs along (0 or 1),
// or -1 along the box's edge.
struct ellipse_outline_step {
  int bezier = 0;
  graph_point p[3];
  int cut = -1;
};
// 6 arcs of up to 8 pieces, 6 walks of up to 7 lines (a box cut twice has
// at most 6 sides).
constexpr int ellipse_outline_capacity = 96;

// A half-plane that cuts the box: the left of the line from `from` to `to`
// (the line itself counts as inside).
struct ellipse_cut {
  graph_point from, to;
};

// The line of the chord of the arc that runs counter-clockwise from the
// parameter angle `from` to `to` on the ellipse about (cx, cy) (radii a and
// b, turned by sine s and cosine c), as the cut that keeps the arc's side:
// two points of the line near the z box, the first on the side of the arc's
// end, the second on the side of its start. The ends themselves are far
// points, each rounded on its own, so that a line drawn through them can
// miss the view by thousands of units once the figure is turned; here the
// line's offset from the box's centre is summed exactly. When that point is
// not a finite number (a line beyond the range of doubles) it gives the
// ends, end first.
ellipse_cut shape_huge_chord_line(double cx, double cy, double a, double b, double s, double c, double from, double to,
                                  const view_box& zbox, graph_point start, graph_point end);

// The chord from x to y (the arc's two ends, in either order; `chord` its
// line from shape_huge_chord_line) clipped to the z box as clip_segment
// clips a segment, then redundant points removed. Where the ends lie beyond
// the line's two points on either side, the run goes through those, so its
// part in the box lies on the chord's true line. Returns the number of
// points (at most 12).
int shape_huge_clip_chord(const view_box& zbox, graph_point x, graph_point y, const ellipse_cut& chord,
                          graph_point out[12]);
// Whether both ends of the chord from x to y lie beyond the two points of
// its line `chord` (one on either side), so that the chord runs through
// them: then via holds them in the order from x.
bool shape_huge_chord_via(graph_point x, graph_point y, const ellipse_cut& chord, graph_point via[2]);

// How the z box lies against the region that every cut keeps (two cuts
// share a point, as for the outline below): 0 it misses it, 2 it lies
// wholly in it, 1 partly.
int shape_box_against_cuts(const view_box& zbox, const ellipse_cut* cuts, int cut_count);

// The closed outline of the part of the ellipse about (cx, cy) (radii a and
// b, turned by sine s and cosine c) that lies in the z box and in every cut
// (none, one, or two whose lines share a point named in both, as a pie's
// sides share its centre), counter-clockwise from *start. Steps along the
// ellipse are Beziers, steps along the box and the cuts are lines. Returns
// the number of steps, or 0 when that part is empty (nothing is drawn).
int shape_huge_ellipse_outline(double cx, double cy, double a, double b, double s, double c, const view_box& zbox,
                               const ellipse_cut* cuts, int cut_count, graph_point& start,
                               ellipse_outline_step steps[ellipse_outline_capacity]);

// The path an arc far larger than the z box adds to an open path figure:
// the arc's part in the box, continuous, running counter-clockwise from p
// to q (its ends as drawn; `chord` the chord's line through them, from
// shape_huge_chord_line). Given the outline
// (start, n steps) that shape_huge_ellipse_outline made for it (the chord's
// half-plane as the one cut, or no cut for a whole turn; n 0 when it holds
// no part of the box), it writes to *path_start and path the outline without
// its straight side: the chord's line from p to that side's end, the
// outline round to the side's start, the chord's line on to q, each clipped
// to the box as a line is. Without such a side the outline is hung on where
// the clipped chord ends: reached along the box's edges when that lies on
// them, else (q inside the box, as for a whole turn) at the outline's point
// nearest it, and left the same way. All
// points lie in the box or on its edges, except Bezier controls. Returns
// the number of steps (at most huge_arc_path_capacity).
constexpr int huge_arc_path_capacity = ellipse_outline_capacity + 24;
int shape_huge_arc_path(const view_box& zbox, graph_point p, graph_point q, const ellipse_cut& chord,
                        graph_point outline_start, const ellipse_outline_step* steps, int n, graph_point& path_start,
                        ellipse_outline_step path[huge_arc_path_capacity]);
