#!/usr/bin/env python3
"""Synthesize Brimvex's sound effects and music.

Sound effects: 16-bit stereo 44.1 kHz PCM WAV, written with the standard
`wave` module (plain 44-byte header, no time stamps).

Music: two seamless loops. Every note is rendered as an event and its
tail past the loop end is folded back onto the start; the reverb is a
circular convolution over the loop. The last sample therefore runs
straight into the first one and the tracks restart without a click.
They are encoded with oggenc at a fixed stream serial number so the
output is reproducible.

All randomness comes from fixed seeds.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

SR = 44100
# BRIMVEX_ASSETS_OUT redirects the output (used by generate_assets.sh --check)
ROOT = os.path.join(os.environ.get("BRIMVEX_ASSETS_OUT") or
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"), "audio")
TAU = 2.0 * np.pi


# ---------------------------------------------------------------- helpers

def t_axis(n):
    return np.arange(n) / SR


def sweep_phase(freq):
    """Phase of an oscillator following a per-sample frequency curve."""
    return TAU * np.cumsum(freq) / SR


def exp_curve(a, b, n, shape=1.0):
    """Exponential glide from a to b over n samples (shape > 1 bends later)."""
    u = np.linspace(0.0, 1.0, n) ** shape
    return a * (b / a) ** u


def fade(x, fade_in=0.004, fade_out=0.02):
    n = len(x)
    i = max(1, int(fade_in * SR))
    o = max(1, int(fade_out * SR))
    env = np.ones(n)
    env[:i] = np.sin(np.linspace(0, np.pi / 2, i)) ** 2
    env[n - o:] = np.cos(np.linspace(0, np.pi / 2, o)) ** 2
    return x * env


def soft(x, drive=1.5):
    return np.tanh(drive * x) / np.tanh(drive)


def noise(n, seed):
    return np.random.default_rng(seed).standard_normal(n)


def svf(x, fc, q=0.7, mode="band"):
    """State-variable filter with a per-sample cutoff (Hz). A plain Python
    loop: fine for the effects, which are short."""
    fc = np.broadcast_to(np.asarray(fc, dtype=float), x.shape)
    f = 2.0 * np.sin(np.pi * np.minimum(fc, SR / 6.0) / SR)
    damp = 1.0 / q
    low = band = 0.0
    out = np.empty_like(x)
    lp = mode == "low"
    for i in range(len(x)):
        high = x[i] - low - damp * band
        band += f[i] * high
        low += f[i] * band
        out[i] = low if lp else band
    return out


def stereo(mono, width=0.0, delay_ms=0.0, pan=0.0):
    """Make a stereo pair: pan in [-1, 1], optional Haas delay on the right."""
    left = mono * np.sqrt(0.5 * (1.0 - pan))
    right = mono * np.sqrt(0.5 * (1.0 + pan))
    if delay_ms > 0:
        d = int(delay_ms * SR / 1000.0)
        right = np.concatenate([np.zeros(d), right[:-d]])
    return np.stack([left, right], axis=1) * np.sqrt(2.0)


def normalize(x, peak=0.85):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write_wav(path, data):
    """data: float array (n, 2) in [-1, 1]."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = np.clip(np.round(data * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


# ---------------------------------------------------------------- effects

def pew(dur, f0, f1, shape=0.6, bright=0.35, seed=1, vibrato=0.0):
    """A laser-like 'piou': a fast pitch drop with a quick attack."""
    n = int(round(dur * SR))
    t = t_axis(n)
    f = exp_curve(f0, f1, n, shape)
    if vibrato:
        f = f * (1.0 + vibrato * np.sin(TAU * 28.0 * t))
    ph = sweep_phase(f)
    tone = np.sin(ph) + bright * np.sin(2 * ph) * 0.5 + bright * 0.25 * np.sin(3 * ph)
    env = np.minimum(1.0, t / 0.004) * np.exp(-t / (dur * 0.45))
    return fade(soft(tone * env, 1.2), 0.002, 0.03)


def whoosh(dur, f0, f1, seed, rising=True):
    """A wide filtered-noise sweep with a tonal core."""
    n = int(round(dur * SR))
    t = t_axis(n)
    u = t / dur
    f = exp_curve(f0, f1, n, 1.0)
    # tonal core: two slightly detuned sines and an octave
    ph = sweep_phase(f)
    ph2 = sweep_phase(f * 1.006)
    core = 0.55 * np.sin(ph) + 0.35 * np.sin(ph2) + 0.18 * np.sin(2 * ph)
    # air: noise band-passed around twice the sweep frequency
    band = svf(svf(noise(n, seed), f * 2.0, q=2.5), f * 2.0, q=2.5) * 0.2
    if rising:
        env = np.sin(np.pi * np.clip(u, 0, 1) ** 0.9) ** 1.2 * (0.35 + 0.65 * u)
    else:
        env = np.sin(np.pi * np.clip(u, 0, 1) ** 1.1) ** 1.2 * (1.0 - 0.6 * u)
    mono = (core + band) * env
    # stereo: the two channels drift apart over the sweep
    left = mono + 0.25 * np.sin(ph2 * 1.5) * env * u
    right = mono - 0.25 * np.sin(ph2 * 1.5) * env * u
    st = np.stack([left, right], axis=1)
    return np.stack([fade(st[:, 0], 0.01, 0.06), fade(st[:, 1], 0.01, 0.06)], axis=1)


def thud(dur, seed):
    """'Ba-dam': two low hits."""
    n = int(round(dur * SR))
    out = np.zeros(n)
    for start, f0, amp in ((0.0, 150.0, 0.8), (0.13, 120.0, 1.0)):
        s = int(start * SR)
        m = n - s
        t = t_axis(m)
        f = 42.0 + (f0 - 42.0) * np.exp(-t / 0.03)
        body = np.sin(sweep_phase(f)) * np.exp(-t / 0.12)
        click = svf(noise(m, seed + s), 1800.0, q=0.8, mode="low") * np.exp(-t / 0.008) * 0.3
        hit = (body + click) * np.minimum(1.0, t / 0.0015)
        out[s:] += amp * hit
    return fade(soft(out, 1.6), 0.001, 0.08)


def make_effects():
    fx = {}
    # jumps
    fx["piou6-propre-yeaaaah"] = stereo(pew(0.26, 1500.0, 340.0, shape=0.55, bright=0.2), delay_ms=0.4)
    fx["piou6-bas1"] = stereo(pew(0.28, 760.0, 150.0, shape=0.6, bright=0.5), delay_ms=0.4)
    fx["piou6-haut1"] = stereo(pew(0.20, 2400.0, 700.0, shape=0.5, bright=0.25), delay_ms=0.4)
    # landing: a short falling blip over a soft knock
    n = int(0.24 * SR)
    t = t_axis(n)
    blip = pew(0.24, 900.0, 110.0, shape=0.45, bright=0.6)
    knock = np.sin(sweep_phase(90.0 + 120.0 * np.exp(-t / 0.02))) * np.exp(-t / 0.05)
    fx["piou4b-down"] = stereo(fade(0.7 * blip + 0.5 * knock, 0.001, 0.03), delay_ms=0.3)
    # waves
    fx["wave-up"] = whoosh(1.26, 140.0, 1900.0, seed=11, rising=True)
    fx["wave-down"] = whoosh(1.25, 1900.0, 120.0, seed=12, rising=False)
    # game over: a pew or a thud, then the falling sweep
    for name, total, head, head_len in (
            ("wave-down-after-piou5", 1.72, stereo(pew(0.26, 1300.0, 260.0, 0.55, 0.4), delay_ms=0.4), 0.20),
            ("wave-down-after-badam1", 1.73, stereo(thud(0.45, 21)), 0.28)):
        n = int(round(total * SR))
        out = np.zeros((n, 2))
        out[:len(head)] += head * 0.9
        tail = whoosh(total - head_len, 1700.0, 90.0, seed=13, rising=False)
        s = n - len(tail)
        out[s:] += tail[: n - s]
        out = np.stack([fade(out[:, 0], 0.002, 0.05), fade(out[:, 1], 0.002, 0.05)], axis=1)
        fx[name] = out
    fx["the-end"] = fanfare()
    # jumps and landings come often: keep them a little lower than the cues
    level = {"piou6-propre-yeaaaah": 0.7, "piou6-bas1": 0.7, "piou6-haut1": 0.65,
             "piou4b-down": 0.7}
    return {k: normalize(v, level.get(k, 0.85)) for k, v in fx.items()}


def fanfare():
    """A short bright 'ta-da-daaa' for a new best score."""
    total = 1.70
    n = int(round(total * SR))
    out = np.zeros((n, 2))
    notes = [  # start, length, frequencies (Hz)
        (0.00, 0.16, [523.25]),
        (0.11, 0.16, [659.25]),
        (0.22, 0.16, [783.99]),
        (0.34, 1.36, [1046.50, 783.99, 659.25, 523.25]),
    ]
    for start, length, freqs in notes:
        s = int(start * SR)
        m = min(n - s, int(length * SR))
        t = t_axis(m)
        vib = 1.0 + 0.006 * np.sin(TAU * 5.5 * t) * np.clip((t - 0.2) / 0.3, 0, 1)
        chord = np.zeros(m)
        for j, f in enumerate(freqs):
            ph = sweep_phase(np.full(m, f) * vib)
            # brass-like: odd and even partials, brighter at the attack
            bright = 0.35 + 0.5 * np.exp(-t / 0.08)
            tone = (np.sin(ph) + bright * 0.5 * np.sin(2 * ph)
                    + bright * 0.3 * np.sin(3 * ph) + bright * 0.15 * np.sin(4 * ph))
            chord += tone * (1.0 if j == 0 else 0.55)
        chord /= 1.0 + 0.55 * (len(freqs) - 1)
        env = np.minimum(1.0, t / 0.012) * (0.75 + 0.25 * np.exp(-t / 0.1))
        if length > 0.5:
            env *= np.exp(-t / 1.1)
        chord = fade(chord * env, 0.002, min(0.25, length * 0.3))
        pan = -0.25 + 0.5 * (s / n)
        out[s:s + m] += stereo(chord, pan=pan)[: m]
    # sparkle: a quick high run over the last chord
    for k, f in enumerate((2093.0, 2637.0, 3136.0, 4186.0)):
        s = int((0.40 + k * 0.06) * SR)
        m = int(0.5 * SR)
        t = t_axis(m)
        sp = np.sin(TAU * f * t) * np.exp(-t / 0.12) * 0.25
        out[s:s + m] += stereo(fade(sp, 0.001, 0.05), pan=(-0.6 + 0.4 * k))[: n - s]
    out = soft(out * 0.8, 1.2)
    return np.stack([fade(out[:, 0], 0.002, 0.15), fade(out[:, 1], 0.002, 0.15)], axis=1)


# ---------------------------------------------------------------- music

def midi(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


class Loop:
    """A stereo loop buffer: events wrap around the end."""

    def __init__(self, seconds):
        self.n = int(round(seconds * SR))
        self.buf = np.zeros((self.n, 2))

    def add(self, start_s, sig, pan=0.0):
        s = int(round(start_s * SR)) % self.n
        st = stereo(sig, pan=pan) if sig.ndim == 1 else sig
        m = len(st)
        pos = 0
        while pos < m:
            i = (s + pos) % self.n
            k = min(m - pos, self.n - i)
            self.buf[i:i + k] += st[pos:pos + k]
            pos += k


def saw_voice(freq, dur, cutoff, seed, detune=0.0, harmonics=24, attack=0.01, release=0.1,
              sustain_decay=None):
    """Band-limited saw built from harmonics, darkened by a smooth roll-off
    above `cutoff` (Hz, may be an array over time)."""
    n = int(round(dur * SR))
    t = t_axis(n)
    rng = np.random.default_rng(seed)
    out = np.zeros(n)
    cut = np.broadcast_to(np.asarray(cutoff, dtype=float), (n,))
    for d in ((0.0,) if detune == 0.0 else (-detune, detune)):
        f = freq * (1.0 + d)
        ph0 = rng.uniform(0, TAU)
        for h in range(1, harmonics + 1):
            fh = f * h
            if fh > 16000:
                break
            amp = (1.0 / h) / np.sqrt(1.0 + (fh / cut) ** 4)
            out += amp * np.sin(TAU * fh * t + ph0 * h)
    env = np.ones(n)
    a = max(1, int(attack * SR))
    env[:a] = np.linspace(0, 1, a)
    if sustain_decay:
        env *= np.exp(-t / sustain_decay)
    r = max(1, int(release * SR))
    env[n - r:] *= np.linspace(1, 0, r) ** 2
    return out * env


def bell(freq, dur, decay=0.9):
    n = int(round(dur * SR))
    t = t_axis(n)
    partials = ((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.12, 0.4), (4.2, 0.06, 0.25))
    out = np.zeros(n)
    for mult, amp, dk in partials:
        out += amp * np.sin(TAU * freq * mult * t) * np.exp(-t / (decay * dk))
    return fade(out, 0.002, 0.05)


def kick(dur=0.35):
    n = int(dur * SR)
    t = t_axis(n)
    f = 46.0 + 110.0 * np.exp(-t / 0.035)
    return fade(np.sin(sweep_phase(f)) * np.exp(-t / 0.16), 0.001, 0.03)


def hat(seed, dur=0.06, bright=1.0):
    n = int(dur * SR)
    t = t_axis(n)
    nz = noise(n, seed)
    hp = np.diff(nz, prepend=0.0)  # tilt towards highs
    hp = np.diff(hp, prepend=0.0) * 0.5
    return fade(hp * np.exp(-t / (0.014 * bright)), 0.0005, 0.01)


def snap(seed, dur=0.22):
    n = int(dur * SR)
    t = t_axis(n)
    nz = noise(n, seed)
    body = np.sin(TAU * 190.0 * t) * np.exp(-t / 0.04)
    k = 3
    nz = np.convolve(nz, np.ones(k) / k, mode="same")
    return fade(0.6 * nz * np.exp(-t / 0.06) + 0.5 * body, 0.0005, 0.03)


def circular_reverb(buf, seconds, mix, seed, predelay=0.02):
    """Convolve the loop with a decaying noise tail, circularly, per channel."""
    n = len(buf)
    m = int(seconds * SR)
    out = np.empty_like(buf)
    for ch in range(2):
        rng = np.random.default_rng(seed + ch)
        t = t_axis(m)
        ir = rng.standard_normal(m) * np.exp(-t / (seconds / 6.9))
        # darker tail: smooth the noise a little
        ir = np.convolve(ir, np.ones(6) / 6.0, mode="same")
        ir[: int(predelay * SR)] = 0.0
        ir /= np.sqrt(np.sum(ir ** 2))
        h = np.zeros(n)
        h[:m] = ir
        wet = np.fft.irfft(np.fft.rfft(buf[:, ch]) * np.fft.rfft(h), n)
        out[:, ch] = buf[:, ch] + mix * wet
    return out


def master(buf, peak=0.8):
    buf = buf - buf.mean(axis=0)
    buf = soft(normalize(buf, 1.0) * 1.1, 1.1)
    return normalize(buf, peak)


def menu_music():
    """Slow ambient pads with a bell arpeggio and a soft sub bass: 32 s."""
    bar = 4.0  # seconds per chord
    loop = Loop(8 * bar)
    rng = np.random.default_rng(2024)
    # chord tones as MIDI notes: Am9, Fmaj7, Cmaj7/E, G6sus, then a variation
    chords = [
        [45, 57, 60, 64, 71], [41, 57, 60, 64, 69], [40, 55, 59, 64, 67], [43, 55, 59, 62, 64],
        [45, 57, 60, 64, 67], [41, 57, 60, 65, 69], [38, 57, 60, 65, 69], [40, 56, 59, 64, 71],
    ]
    for i, ch in enumerate(chords):
        start = i * bar
        # pad: every chord tone as a detuned, darkened saw with long fades,
        # overlapping the next chord
        for j, m in enumerate(ch[1:]):
            v = saw_voice(midi(m), bar + 1.6, cutoff=900.0 + 120 * j, seed=100 * i + j,
                          detune=0.004, harmonics=14, attack=1.2, release=1.4)
            loop.add(start - 0.4, v * 0.09, pan=(-0.5 + 0.25 * j))
        # sub bass
        b = saw_voice(midi(ch[0]), bar + 0.8, cutoff=180.0, seed=900 + i, harmonics=6,
                      attack=0.3, release=0.9)
        loop.add(start, b * 0.35)
        # bell arpeggio: eighth notes at 75 BPM, some left out
        step = 60.0 / 75.0 / 2.0
        tones = ch[1:] + [ch[2] + 12, ch[3] + 12]
        for k in range(int(bar / step)):
            if rng.random() < 0.3:
                continue
            m = tones[rng.integers(len(tones))] + 12
            loop.add(start + k * step, bell(midi(m), 2.4, decay=0.8) * 0.12,
                     pan=float(rng.uniform(-0.7, 0.7)))
    buf = circular_reverb(loop.buf, 3.2, 0.55, seed=77)
    return master(buf, 0.7)


def run_music():
    """A light driving loop at 120 BPM, 16 bars: 32 s."""
    bpm = 120.0
    beat = 60.0 / bpm
    bar = 4 * beat
    bars = 16
    loop = Loop(bars * bar)
    rng = np.random.default_rng(4096)
    # progression (2 bars each): Am, F, C, G, Am, F, Dm, E
    prog = [(45, [57, 60, 64]), (41, [57, 60, 65]), (48, [55, 60, 64]), (43, [55, 59, 62]),
            (45, [57, 60, 64]), (41, [57, 60, 65]), (38, [57, 62, 65]), (40, [56, 59, 64])]
    k_sig = kick()
    for b in range(bars):
        root, triad = prog[(b // 2) % len(prog)]
        t0 = b * bar
        breakdown = b in (12, 13)
        # drums
        for q in range(4):
            if not breakdown or q == 0:
                loop.add(t0 + q * beat, k_sig * 0.8)
            if q in (1, 3) and not breakdown:
                loop.add(t0 + q * beat, snap(300 + b * 4 + q) * 0.28, pan=0.1)
            loop.add(t0 + q * beat + beat / 2, hat(500 + b * 8 + q) * 0.22, pan=0.35)
            if b % 4 == 3 and q == 3:
                loop.add(t0 + q * beat + beat * 0.75, hat(700 + b, bright=2.5) * 0.16, pan=-0.3)
        # bass: eighth-note pulse on the root with an octave jump
        for e in range(8):
            m = root - 12 + (12 if e in (3, 7) else 0)
            cut = 380.0 if not breakdown else 220.0
            v = saw_voice(midi(m + 12), beat / 2 * 0.9, cutoff=cut, seed=1000 + b * 8 + e,
                          harmonics=12, attack=0.005, release=0.05, sustain_decay=0.25)
            loop.add(t0 + e * beat / 2, v * 0.42)
        # pluck arpeggio: sixteenths over the triad, up and down
        pattern = [0, 1, 2, 3, 2, 1, 0, 2, 1, 2, 3, 2, 0, 1, 2, 1]
        notes = triad + [triad[0] + 12]
        for s16 in range(16):
            if breakdown and s16 % 2:
                continue
            m = notes[pattern[s16]] + 12
            cut = 1800.0 + 1400.0 * np.sin(TAU * (b * 16 + s16) / 64.0) ** 2
            v = saw_voice(midi(m), beat / 4 * 1.6, cutoff=cut, seed=2000 + b * 16 + s16,
                          harmonics=18, attack=0.003, release=0.08, sustain_decay=0.09)
            loop.add(t0 + s16 * beat / 4, v * 0.12, pan=0.45 * np.sin(TAU * s16 / 16.0))
        # pad, two bars at a time
        if b % 2 == 0:
            for j, m in enumerate(triad):
                v = saw_voice(midi(m), 2 * bar + 0.8, cutoff=1100.0, seed=3000 + b * 4 + j,
                              detune=0.005, harmonics=12, attack=0.6, release=0.8)
                loop.add(t0, v * 0.05, pan=-0.4 + 0.4 * j)
        # an occasional lead bell on the first beat of a phrase
        if b % 4 == 0:
            m = notes[rng.integers(3)] + 24
            loop.add(t0, bell(midi(m), 2.0, decay=0.7) * 0.08, pan=-0.2)
    buf = circular_reverb(loop.buf, 1.8, 0.3, seed=99)
    return master(buf, 0.8)


def encode_ogg(data, path, serial):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, data)
        subprocess.run(["oggenc", "--quiet", "-q", "5", "-s", str(serial),
                        "-o", path, wav], check=True)


def main():
    for name, data in make_effects().items():
        write_wav(os.path.join(ROOT, name + ".wav"), data)
    encode_ogg(menu_music(), os.path.join(ROOT, "ambiance-IN-part2.ogg"), 20240101)
    encode_ogg(run_music(), os.path.join(ROOT, "ambiance-PropyleneV2-minimod.ogg"), 20240102)


if __name__ == "__main__":
    sys.exit(main())
