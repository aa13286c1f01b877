#!/usr/bin/env python3
"""Synthesises every sound of the game and the background music loop into assets/audio/.

Nothing is recorded or downloaded: each clip is built here from sine, triangle, square and noise voices
with envelopes, so the audio can be regenerated, changed and reviewed like code. Clips are mono 22050 Hz,
encoded as Ogg Vorbis by `oggenc` (Debian package vorbis-tools); with --wav they are written as WAV.

    tools/soundgen.py                 # all clips into assets/audio/
    tools/soundgen.py --only level_win --out /tmp/audio --wav
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """Frequency of a note name like 'C4', 'F#3', 'Bb5' (A4 = 440 Hz)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


class Track:
    """A mono buffer of floats that voices are added into."""

    def __init__(self, seconds):
        self.samples = [0.0] * int(round(seconds * RATE))

    def add(self, start, values, gain=1.0):
        i0 = int(round(start * RATE))
        buf = self.samples
        n = len(buf)
        for k, v in enumerate(values):
            i = i0 + k
            if i >= n:
                i -= n  # wraps: the music is a loop, so a tail past the end sounds at its start
            buf[i] += v * gain


def envelope(n, attack, release, sustain_level=1.0, decay=None):
    """Attack/decay/release envelope over n samples; `decay` is an exponential time constant in seconds."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        e = sustain_level
        if decay is not None:
            e = math.exp(-t / decay)
        if i < a:
            e *= i / a
        if i > n - r:
            e *= max(0.0, (n - i) / r)
        out.append(e)
    return out


def osc(shape, freq, seconds, sweep_to=None, vibrato=0.0, vibrato_rate=6.0, phase=0.0):
    """An oscillator; frequency glides exponentially to sweep_to over the length."""
    n = int(seconds * RATE)
    out = []
    ph = phase
    for i in range(n):
        t = i / RATE
        f = freq
        if sweep_to is not None:
            f = freq * (sweep_to / freq) ** (i / max(1, n - 1))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vibrato_rate * t)
        ph += f / RATE
        x = ph % 1.0
        if shape == "sine":
            v = math.sin(TAU * x)
        elif shape == "triangle":
            v = 4.0 * abs(x - 0.5) - 1.0
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        else:  # saw
            v = 2.0 * x - 1.0
        out.append(v)
    return out


def noise(seconds, seed, smooth=0.0):
    """White noise; `smooth` (0–1) is a one-pole low-pass, higher is darker."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    y = 0.0
    for _ in range(n):
        x = rng.uniform(-1.0, 1.0)
        y = smooth * y + (1.0 - smooth) * x
        out.append(y)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def mix(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, g in parts:
        for i, v in enumerate(p):
            out[i] += v * g
    return out


def tone(shape, freq, seconds, attack=0.005, release=0.05, decay=None, gain=1.0, **kw):
    o = osc(shape, freq, seconds, **kw)
    return [v * gain for v in mul(o, envelope(len(o), attack, release, decay=decay))]


def seq(notes, step, shape="triangle", length=None, decay=0.15, gain=1.0):
    """Notes one after another, each `step` seconds apart, ringing for `length` seconds."""
    length = length or step * 1.5
    total = step * (len(notes) - 1) + length
    t = Track(total)
    for k, name in enumerate(notes):
        t.add(k * step, tone(shape, note(name), length, decay=decay), gain)
    return t.samples


def loopable(samples, fade=0.08):
    """Crossfades the tail into the head so the clip repeats without a click."""
    f = int(fade * RATE)
    head, body, tail = samples[:f], samples[f:-f], samples[-f:]
    joined = [tail[i] * (1 - i / f) + head[i] * (i / f) for i in range(f)]
    return body + joined


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(v) for v in samples))
    return [math.tanh(v / top * peak * 1.2) / math.tanh(1.2) for v in samples]


# The sound effects, named as the sound manager names its sources.
def sfx():
    s = {}
    s["click_btn"] = tone("sine", 1300, 0.05, release=0.03, decay=0.015)
    s["game_AI"] = seq(["A4", "E5", "A5"], 0.07, shape="square", length=0.09, decay=0.05, gain=0.5)
    thump = tone("sine", 70, 0.6, decay=0.18, sweep_to=40)
    s["game_bomb"] = mix((thump, 1.0), (mul(noise(0.6, 1, 0.6), envelope(int(0.6 * RATE), 0.001, 0.1, decay=0.12)), 0.8))
    buzz = mul(osc("square", 110, 0.35, vibrato=0.02, vibrato_rate=30), noise(0.35, 2, 0.2))
    s["game_electro"] = mul(mix((buzz, 0.6), (osc("saw", 220, 0.35), 0.3)), envelope(int(0.35 * RATE), 0.005, 0.08))
    s["game_fat"] = tone("sine", 320, 0.3, decay=0.12, sweep_to=110)
    fire = mul(noise(0.5, 3, 0.85), envelope(int(0.5 * RATE), 0.05, 0.2))
    crackle = [v if random.Random(i).random() > 0.985 else 0.0 for i, v in enumerate(noise(0.5, 4))]
    s["game_fire"] = mix((fire, 1.5), (crackle, 0.6))
    s["game_freeze"] = mix(*[(tone("sine", note(n), 0.8, decay=0.3), 0.4) for n in ("A6", "C#7", "E7")])
    s["game_hole"] = tone("triangle", 800, 0.6, decay=0.35, sweep_to=90)
    s["game_poison"] = tone("sine", 300, 0.5, decay=0.3, vibrato=0.25, vibrato_rate=14)
    s["game_stone"] = mix((tone("sine", 95, 0.3, decay=0.08, sweep_to=60), 1.0),
                          (mul(noise(0.3, 5, 0.7), envelope(int(0.3 * RATE), 0.001, 0.05, decay=0.04)), 0.9))
    s["game_switch"] = seq(["A5", "E6"], 0.06, shape="sine", length=0.08, decay=0.04)
    s["game_tele"] = tone("sine", 300, 0.5, decay=0.3, sweep_to=1500, vibrato=0.03, vibrato_rate=20)
    splash = mul(noise(0.5, 6, 0.5), envelope(int(0.5 * RATE), 0.01, 0.2, decay=0.12))
    s["game_water"] = mix((splash, 1.0), (tone("sine", 500, 0.25, decay=0.08, sweep_to=900), 0.3))
    s["level_fail"] = seq(["G4", "Eb4", "C4"], 0.28, shape="triangle", length=0.6, decay=0.3)
    win = seq(["C5", "E5", "G5", "C6"], 0.11, shape="triangle", length=0.3, decay=0.15)
    chord = mix(*[(tone("triangle", note(n), 1.0, decay=0.45), 0.35) for n in ("C5", "E5", "G5", "C6")])
    t = Track(1.5)
    t.add(0.0, win)
    t.add(0.44, chord)
    s["level_win"] = t.samples
    sparkle = seq(["E6", "G#6", "B6", "E7"], 0.05, shape="sine", length=0.2, decay=0.08, gain=0.5)
    t = Track(0.6)
    t.add(0.0, tone("sine", 400, 0.35, decay=0.3, sweep_to=1200), 0.7)
    t.add(0.2, sparkle)
    s["new_power"] = t.samples
    s["skin_buy"] = seq(["B5", "E6"], 0.08, shape="square", length=0.4, decay=0.12, gain=0.45)
    s["skin_select"] = tone("sine", 660, 0.12, decay=0.04, sweep_to=880)
    s["upgrade_btn"] = seq(["C5", "G5", "C6"], 0.08, shape="triangle", length=0.25, decay=0.1)
    # Loops of the hazards' sounds, for hazards that keep going while the runner is near.
    s["game_electro_l"] = loopable(mix((mul(osc("square", 110, 1.1), noise(1.1, 7, 0.2)), 0.5), (osc("saw", 220, 1.1), 0.2)))
    s["game_fat_l"] = loopable(osc("sine", 140, 1.1, vibrato=0.2, vibrato_rate=3))
    s["game_fire_l"] = loopable(noise(1.1, 8, 0.85))
    s["game_freeze_l"] = loopable(mix(*[(osc("sine", note(n), 1.1, vibrato=0.004), 0.3) for n in ("A6", "E7")]))
    s["game_hole_l"] = loopable(osc("triangle", 90, 1.1, vibrato=0.1, vibrato_rate=2))
    s["game_poison_l"] = loopable(osc("sine", 260, 1.1, vibrato=0.2, vibrato_rate=9))
    s["game_stone_l"] = loopable(noise(1.1, 9, 0.95))
    s["game_tele_l"] = loopable(osc("sine", 700, 1.1, vibrato=0.05, vibrato_rate=15))
    s["game_water_l"] = loopable(noise(1.1, 10, 0.7))
    return s


def music():
    """32 s at 120 beats a minute: sixteen bars of C, G, Am, F with bass, a soft pad, a plucked arpeggio,
    a melody in the second half, a kick and off-beat hats. Every note ends inside the loop or wraps to its
    start, so it repeats seamlessly."""
    beat = 0.5
    bar = 4 * beat
    t = Track(16 * bar)
    chords = [("C3", ["C4", "E4", "G4"]), ("G2", ["B3", "D4", "G4"]),
              ("A2", ["C4", "E4", "A4"]), ("F2", ["C4", "F4", "A4"])]
    melody = [
        ["E5", "D5", "C5", "D5"], ["D5", "B4", "G4", "B4"], ["C5", "E5", "A5", "G5"], ["F5", "E5", "C5", "A4"],
        ["G5", "E5", "C5", "E5"], ["D5", "G5", "B4", "D5"], ["E5", "C5", "A4", "C5"], ["A4", "C5", "F5", "E5"],
    ]
    for b in range(16):
        root, tones = chords[b % 4]
        start = b * bar
        # Bass: root on each beat, an octave up on the "and" of beat 4.
        for k in range(4):
            t.add(start + k * beat, tone("triangle", note(root), beat * 0.9, decay=0.35, release=0.05), 0.35)
        t.add(start + 3.5 * beat, tone("triangle", note(root) * 2, beat * 0.45, decay=0.15), 0.2)
        # Pad: the chord, swelling in and out over the bar.
        for n in tones:
            t.add(start, tone("sine", note(n), bar, attack=0.4, release=0.6), 0.07)
        # Arpeggio: eighth notes up and down the chord, an octave up.
        pattern = [0, 1, 2, 1, 0, 1, 2, 1]
        for k, idx in enumerate(pattern):
            t.add(start + k * beat / 2, tone("sine", note(tones[idx]) * 2, 0.3, decay=0.09), 0.12)
        # Melody, second half: four quarter notes a bar.
        if b >= 8:
            for k, n in enumerate(melody[b - 8]):
                t.add(start + k * beat, tone("triangle", note(n), beat * 0.95, decay=0.25, vibrato=0.004), 0.2)
        # Drums: kick on 1 and 3, hats on the off-beats.
        for k in (0, 2):
            t.add(start + k * beat, tone("sine", 90, 0.25, decay=0.06, sweep_to=45), 0.5)
        for k in range(4):
            hat = mul(noise(0.05, 100 + b * 4 + k, 0.0), envelope(int(0.05 * RATE), 0.001, 0.02, decay=0.012))
            t.add(start + (k + 0.5) * beat, hat, 0.08)
    return t.samples


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
        w.writeframes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "audio"))
    parser.add_argument("--only", action="append", help="make only this clip (repeatable)")
    parser.add_argument("--wav", action="store_true", help="write WAV instead of Ogg Vorbis")
    args = parser.parse_args()
    if not args.wav and shutil.which("oggenc") is None:
        sys.exit("soundgen: oggenc is missing (apt-get install vorbis-tools), or pass --wav")
    os.makedirs(args.out, exist_ok=True)

    wanted = set(args.only or [])
    clips = {}
    effects = sfx()
    for name, samples in effects.items():
        if not wanted or name in wanted:
            clips[name] = normalise(samples, 0.8)
    if not wanted or "bgm" in wanted:
        clips["bgm"] = normalise(music(), 0.7)

    with tempfile.TemporaryDirectory() as tmp:
        for name, samples in sorted(clips.items()):
            if args.wav:
                write_wav(os.path.join(args.out, name + ".wav"), samples)
                continue
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, samples)
            # Quality 2 (about 64 kbit/s at this rate) is clean for these tones and keeps the files small.
            subprocess.run(["oggenc", "-Q", "-q", "2", "-o", os.path.join(args.out, name + ".ogg"), wav], check=True)
            print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
