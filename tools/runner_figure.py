"""The Brimvex runner: a small athletic figure drawn from a skeleton.

A pose gives the hip position, the torso lean and one angle set per limb;
forward kinematics places the joints and the limbs are painted as
tapered capsules at 4x resolution, then box-filtered down to the frame
size, which gives clean anti-aliased edges. Near limbs are cut out of
what lies behind them by a thin transparent gap, so arms and legs stay
readable inside a one-colour silhouette.

Angles are in degrees. Limb angles are measured from straight down,
positive towards the facing direction (+x). Screen y grows downwards.
"""
import math
from dataclasses import dataclass, field, replace

from PIL import Image, ImageChops, ImageDraw, ImageFilter

FRAME = 120
SS = 4  # supersampling factor
GROUND = 99.8

# body measurements in frame pixels
THIGH = 22.0
SHIN = 21.0
TORSO = 28.0
UPPER_ARM = 15.5
FOREARM = 14.5
HEAD_R = 9.6
NECK = 12.5  # shoulder to head centre

HIP_X = 58.0


@dataclass
class Leg:
    thigh: float = 0.0   # thigh angle from down, + = forward
    knee: float = 0.0    # knee bend (shin folds backwards)
    foot: float = None   # toe pitch from horizontal, + = toe down; None = flat-ish auto


@dataclass
class Arm:
    upper: float = 0.0   # upper arm angle from down, + = forward
    elbow: float = 0.0   # elbow bend (forearm folds forwards)


@dataclass
class Pose:
    near_leg: Leg = field(default_factory=Leg)
    far_leg: Leg = field(default_factory=Leg)
    near_arm: Arm = field(default_factory=Arm)
    far_arm: Arm = field(default_factory=Arm)
    lean: float = 0.0        # torso lean, + = forwards
    head_tilt: float = 0.0   # extra head offset along the lean, + = forwards
    hip_x: float = HIP_X
    hip_y: float = None      # None: put the lowest foot on the ground line
    lift: float = 0.0        # with hip_y None: height of the lowest foot above ground
    band: float = 180.0      # headband tail direction (degrees, 0 = +x, 90 = down)
    band_wave: float = 0.0   # headband wave phase (radians)
    band_len: float = 18.0


def _dir(angle_from_down):
    a = math.radians(angle_from_down)
    return (math.sin(a), math.cos(a))


def _add(p, d, s):
    return (p[0] + d[0] * s, p[1] + d[1] * s)


class Skeleton:
    def __init__(self, pose, hip):
        self.pose = pose
        self.hip = hip
        # unit vector up the spine, tilted forward by the lean
        t = (math.sin(math.radians(pose.lean)), -math.cos(math.radians(pose.lean)))
        self.torso_dir = t
        self.shoulder = _add(hip, t, TORSO)
        self.head = _add(_add(self.shoulder, t, NECK), (1.0, 0.0), 1.5 + pose.head_tilt)
        self.legs = {k: self._leg(getattr(pose, k + "_leg")) for k in ("near", "far")}
        self.arms = {k: self._arm(getattr(pose, k + "_arm")) for k in ("near", "far")}

    def _leg(self, leg):
        knee = _add(self.hip, _dir(leg.thigh), THIGH)
        shin_angle = leg.thigh - leg.knee
        ankle = _add(knee, _dir(shin_angle), SHIN)
        pitch = leg.foot
        if pitch is None:
            # relaxed foot: roughly square to the shin, never toe-up past flat
            pitch = max(-5.0, -shin_angle * 0.85)
        a = math.radians(pitch)
        fdir = (math.cos(a), math.sin(a))
        perp = (-fdir[1], fdir[0])  # towards the sole
        heel = _add(_add(ankle, perp, 1.6), fdir, -2.6)
        toe = _add(_add(ankle, perp, 1.9), fdir, 9.5)
        return {"knee": knee, "ankle": ankle, "heel": heel, "toe": toe}

    def _arm(self, arm):
        # the shoulder joint sits a little below the top of the torso
        sh = _add(self.shoulder, self.torso_dir, -2.0)
        elbow = _add(sh, _dir(arm.upper), UPPER_ARM)
        hand = _add(elbow, _dir(arm.upper + arm.elbow), FOREARM)
        return {"shoulder": sh, "elbow": elbow, "hand": hand}

    def lowest(self):
        ys = []
        for leg in self.legs.values():
            ys.append(leg["heel"][1] + 3.0)
            ys.append(leg["toe"][1] + 2.4)
            ys.append(leg["ankle"][1] + 3.2)
        return max(ys)


# radii of the parts
R_THIGH = (6.4, 4.8)
R_SHIN = (4.4, 3.2)
R_FOOT = (3.0, 2.4)
R_UPPER = (4.0, 3.3)
R_FORE = (3.2, 2.7)
R_HAND = 3.4
GAP = 1.4  # transparent cut line around near limbs


def _capsule(draw, p0, p1, r0, r1):
    s = SS
    x0, y0, x1, y1 = p0[0] * s, p0[1] * s, p1[0] * s, p1[1] * s
    r0 *= s
    r1 *= s
    draw.ellipse((x0 - r0, y0 - r0, x0 + r0, y0 + r0), fill=255)
    draw.ellipse((x1 - r1, y1 - r1, x1 + r1, y1 + r1), fill=255)
    dx, dy = x1 - x0, y1 - y0
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return
    nx, ny = -dy / d, dx / d
    draw.polygon([(x0 + nx * r0, y0 + ny * r0), (x1 + nx * r1, y1 + ny * r1),
                  (x1 - nx * r1, y1 - ny * r1), (x0 - nx * r0, y0 - ny * r0)], fill=255)


def _layer():
    im = Image.new("L", (FRAME * SS, FRAME * SS), 0)
    return im, ImageDraw.Draw(im)


def _draw_leg(draw, hip, leg):
    _capsule(draw, hip, leg["knee"], *R_THIGH)
    _capsule(draw, leg["knee"], leg["ankle"], *R_SHIN)
    _capsule(draw, leg["heel"], leg["toe"], *R_FOOT)


def _draw_arm(draw, arm):
    _capsule(draw, arm["shoulder"], arm["elbow"], *R_UPPER)
    _capsule(draw, arm["elbow"], arm["hand"], *R_FORE)
    h = arm["hand"]
    s = SS
    draw.ellipse(((h[0] - R_HAND) * s, (h[1] - R_HAND) * s,
                  (h[0] + R_HAND) * s, (h[1] + R_HAND) * s), fill=255)


def PROFILE(sh, chest, waist, hip, t):
    """Torso cross-sections: point on the spine, front and back half-widths."""
    return ((_add(sh, t, 1.0), 5.8, 5.4), (chest, 8.4, 6.2),
            (waist, 6.0, 5.6), (_add(hip, t, -1.0), 6.4, 6.6))


def _draw_body(draw, sk):
    s = SS
    hip, sh, t = sk.hip, sk.shoulder, sk.torso_dir
    n = (-t[1], t[0])  # perpendicular to the spine, pointing forward
    # torso: chest wider than waist, slightly pushed forward
    chest = _add(sh, t, -5.0)
    waist = _add(hip, t, 6.0)
    pts = []
    for p, w_front, w_back in PROFILE(sh, chest, waist, hip, t):
        pts.append(_add(p, n, w_front))
    back = []
    for p, w_front, w_back in PROFILE(sh, chest, waist, hip, t):
        back.append(_add(p, n, -w_back))
    poly = pts + back[::-1]
    draw.polygon([(x * s, y * s) for (x, y) in poly], fill=255)
    # rounded shoulders and hips
    _capsule(draw, _add(sh, t, -1.5), _add(chest, t, 0.0), 5.4, 6.4)
    _capsule(draw, waist, hip, 5.4, 6.3)
    # neck and head
    _capsule(draw, _add(sh, t, 1.0), _add(sk.head, t, -4.0), 3.2, 3.0)
    hx, hy = sk.head
    r = HEAD_R
    draw.ellipse(((hx - r) * s, (hy - r) * s, (hx + r) * s, (hy + r) * s), fill=255)
    # a small jaw/nose bump gives the head a facing direction
    _capsule(draw, (hx + 2.0, hy + 2.8), (hx + r - 1.0, hy + 1.6), 5.4, 2.0)


def _draw_band(draw, sk, pose):
    """A short scarf knotted at the neck, its two tails streaming behind."""
    s = SS
    t = sk.torso_dir
    n = (-t[1], t[0])
    knot = _add(_add(sk.shoulder, t, 4.0), n, -2.5)
    a = math.radians(pose.band)
    d = (math.cos(a), math.sin(a))
    perp = (-d[1], d[0])
    for k, (length, width, phase, off) in enumerate(((pose.band_len, 5.6, 0.0, -1.2),
                                                     (pose.band_len * 0.7, 4.6, 2.1, 1.6))):
        pts_l, pts_r = [], []
        steps = 12
        for i in range(steps + 1):
            u = i / steps
            wave = math.sin(pose.band_wave + phase + u * 3.6) * 2.6 * u
            c = (knot[0] + d[0] * length * u + perp[0] * (wave + off * u),
                 knot[1] + d[1] * length * u + perp[1] * (wave + off * u))
            w = width * (1.0 - 0.5 * u)
            pts_l.append((c[0] + perp[0] * w / 2, c[1] + perp[1] * w / 2))
            pts_r.append((c[0] - perp[0] * w / 2, c[1] - perp[1] * w / 2))
        poly = pts_l + pts_r[::-1]
        draw.polygon([(x * s, y * s) for (x, y) in poly], fill=255)
    # collar around the neck
    _capsule(draw, _add(sk.shoulder, t, 2.0), _add(sk.shoulder, t, 4.5), 4.6, 4.4)


def _cut(base, shape):
    """Remove a GAP-wide outline of shape from base."""
    k = int(round(GAP * SS)) * 2 + 1
    grown = shape.filter(ImageFilter.MaxFilter(k))
    return ImageChops.subtract(base, grown)


def render(pose):
    """Render a pose into a 120x120 'L' alpha image."""
    hip_y = pose.hip_y
    if hip_y is None:
        probe = Skeleton(pose, (pose.hip_x, 0.0))
        hip_y = GROUND - pose.lift - probe.lowest()
    sk = Skeleton(pose, (pose.hip_x, hip_y))

    far, dfar = _layer()
    _draw_arm(dfar, sk.arms["far"])
    _draw_leg(dfar, sk.hip, sk.legs["far"])

    body, dbody = _layer()
    _draw_body(dbody, sk)
    _draw_band(dbody, sk, pose)

    near_leg, dleg = _layer()
    _draw_leg(dleg, sk.hip, sk.legs["near"])

    near_arm, darm = _layer()
    _draw_arm(darm, sk.arms["near"])
    # only the forearm and hand are outlined against the body; the upper arm
    # melts into the shoulder
    fore, dfore = _layer()
    a = sk.arms["near"]
    _capsule(dfore, a["elbow"], a["hand"], *R_FORE)
    _capsule(dfore, a["elbow"], _add(a["elbow"], (a["shoulder"][0] - a["elbow"][0],
                                                  a["shoulder"][1] - a["elbow"][1]), 0.2), *R_UPPER)
    dfore.ellipse(((a["hand"][0] - R_HAND) * SS, (a["hand"][1] - R_HAND) * SS,
                   (a["hand"][0] + R_HAND) * SS, (a["hand"][1] + R_HAND) * SS), fill=255)

    # back to front
    img = _cut(far, near_leg)
    img = ImageChops.lighter(img, body)
    img = ImageChops.lighter(img, near_leg)
    img = _cut(img, fore)
    img = ImageChops.lighter(img, near_arm)

    small = img.resize((FRAME, FRAME), Image.BOX)
    # drop faint fringe values
    return small.point(lambda v: 0 if v < 10 else (255 if v > 245 else v))


# ---------------------------------------------------------------- poses

def _interp_periodic(keys, p):
    """Catmull-Rom through periodic keyframes [(phase, values...)]."""
    p %= 1.0
    n = len(keys)
    for i in range(n):
        p0 = keys[i][0]
        p1 = keys[(i + 1) % n][0] + (1.0 if i + 1 == n else 0.0)
        if p0 <= p < p1 or (i + 1 == n and p >= p0):
            break
    km1 = keys[(i - 1) % n]
    k0 = keys[i]
    k1 = keys[(i + 1) % n]
    k2 = keys[(i + 2) % n]
    u = (p - p0) / (p1 - p0)
    out = []
    for j in range(1, len(k0)):
        a, b, c, d = km1[j], k0[j], k1[j], k2[j]
        out.append(0.5 * ((2 * b) + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u
                          + (-a + 3 * b - 3 * c + d) * u ** 3))
    return out


# one leg's run cycle: phase, thigh, knee, foot pitch (contact at 0)
RUN_LEG = [
    (0.00, 25.0, 10.0, -8.0),
    (0.09, 15.0, 30.0, 0.0),
    (0.19, -6.0, 24.0, 4.0),
    (0.31, -30.0, 16.0, 50.0),
    (0.42, -34.0, 62.0, 78.0),
    (0.55, -12.0, 118.0, 100.0),
    (0.68, 32.0, 124.0, 84.0),
    (0.80, 58.0, 84.0, 30.0),
    (0.90, 50.0, 34.0, -4.0),
]


def _run_leg(p):
    th, kn, ft = _interp_periodic(RUN_LEG, p)
    return Leg(th, max(0.0, kn), ft)


def _run_arm(p):
    c = math.cos(2 * math.pi * (p - 0.33))
    return Arm(8.0 + 46.0 * c, 82.0 + 22.0 * c)


def run_pose(i, n=12):
    p = i / n
    q = (p * 2) % 1.0  # phase within one step
    lift = 2.0 * math.sin(math.pi * (q - 0.31) / 0.22) if 0.31 <= q <= 0.53 else 0.0
    return Pose(near_leg=_run_leg(p), far_leg=_run_leg(p + 0.5),
                near_arm=_run_arm(p), far_arm=_run_arm(p + 0.5),
                lean=15.0 + 2.0 * math.cos(4 * math.pi * (p - 0.1)),
                head_tilt=0.5, lift=lift,
                band=186.0 - 8.0 * math.sin(4 * math.pi * p), band_wave=-2 * math.pi * p * 2,
                band_len=20.0)


STAND = Pose(near_leg=Leg(8.0, 4.0, 0.0), far_leg=Leg(-8.0, 2.0, 0.0),
             near_arm=Arm(10.0, 26.0), far_arm=Arm(-14.0, 16.0),
             lean=2.0, band=110.0, band_wave=0.6, band_len=14.0)


def P(nl, fl, na, fa, lean, **kw):
    return Pose(near_leg=Leg(*nl), far_leg=Leg(*fl), near_arm=Arm(*na), far_arm=Arm(*fa),
                lean=lean, **kw)


def all_frames():
    """Return {frame index: Pose} for every used cell of the sheet."""
    f = {}
    for i in range(12):
        f[i] = run_pose(i)
    # runstand: 13..18, skid to a halt: front heel digs in, body leans back
    f[13] = P((34, 4, -20), (-26, 14, 30), (52, 52), (-34, 30), -8.0, band=196, band_wave=0.4)
    f[14] = P((37, 16, -16), (-22, 30, 40), (44, 62), (-24, 40), -12.0, band=190, band_wave=1.3)
    f[15] = P((36, 26, -12), (-14, 44, 44), (36, 70), (-12, 48), -11.0, band=178, band_wave=2.2)
    f[16] = P((20, 20, -4), (-4, 34), (22, 42), (-2, 30), -5.0, band=152, band_wave=2.8)
    f[17] = P((10, 9, 0), (-3, 12, 0), (12, 24), (-4, 16), 0.0, band=128, band_wave=3.4)
    f[18] = STAND
    # runjump: 20..25, 25 held in the air
    f[20] = P((-26, 10, 56), (62, 92), (72, 66), (-40, 34), 16.0, band=192, band_wave=0.0)
    f[21] = P((-34, 36, 70), (70, 86), (104, 46), (-24, 40), 12.0, hip_y=54.0,
              band=200, band_wave=1.0)
    f[22] = P((-14, 70), (72, 96), (116, 40), (20, 52), 9.0, hip_y=54.0, band=204, band_wave=2.0)
    f[23] = P((14, 96), (70, 104), (92, 58), (58, 56), 10.0, hip_y=55.0, band=204, band_wave=3.0)
    f[24] = P((46, 84), (4, 80), (74, 54), (104, 40), 7.0, hip_y=55.0, band=200, band_wave=4.0)
    f[25] = P((40, 62), (-10, 66), (62, 56), (128, 26), 5.0, hip_y=55.0, band=198, band_wave=5.0)
    # land: 27 (shown twice), 28..31, 31 held standing
    f[27] = P((60, 106, 0), (26, 96, 20), (34, 44), (-34, 20), 26.0, band=222, band_wave=0.0)
    f[28] = P((50, 88, 0), (22, 80, 14), (22, 40), (-22, 20), 19.0, band=204, band_wave=1.2)
    f[29] = P((34, 58, 0), (12, 50, 6), (12, 30), (-10, 18), 11.0, band=172, band_wave=2.2)
    f[30] = P((17, 28, 0), (-2, 22, 0), (8, 24), (10, 16), 6.0, band=140, band_wave=3.0)
    f[31] = replace(STAND, band=122.0, band_wave=3.6)
    # standjump: 33..37, 37 held in the air
    f[33] = P((50, 92, 0), (24, 84, 12), (-44, 14), (-30, 20), 24.0, band=150, band_wave=0.0)
    f[34] = P((18, 32, 10), (2, 28, 14), (92, 24), (64, 30), 10.0, band=120, band_wave=1.2)
    f[35] = P((-2, 6, 62), (-12, 12, 64), (104, 18), (88, 24), 3.0, hip_y=52.0,
              band=100, band_wave=2.4)
    f[36] = P((54, 96), (30, 90), (118, 32), (96, 38), 7.0, hip_y=55.0, band=118, band_wave=3.6)
    f[37] = P((42, 72), (6, 64), (94, 42), (122, 26), 4.0, hip_y=56.0, band=140, band_wave=4.8)
    # fall: 39, then 40/41 alternating
    f[39] = P((14, 34), (-16, 42), (118, 26), (-128, 22), -4.0, hip_y=58.0, band=-72, band_wave=0.0)
    f[40] = P((34, 64), (-24, 44), (138, 24), (-112, 34), -8.0, hip_y=58.0, band=-84, band_wave=1.6)
    f[41] = P((-18, 48), (38, 68), (104, 44), (-150, 20), -6.0, hip_y=58.0, band=-98, band_wave=3.2)
    return f


def sheet():
    """Return the 960x720 'L' alpha sheet (8 x 6 frames of 120 x 120)."""
    out = Image.new("L", (8 * FRAME, 6 * FRAME), 0)
    for n, pose in sorted(all_frames().items()):
        out.paste(render(pose), ((n % 8) * FRAME, (n // 8) * FRAME))
    return out
