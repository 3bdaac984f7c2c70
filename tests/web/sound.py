"""The page's sound as a tap on its graph recorded it: blocks of samples
with the frame of the context's clock they were played at, laid on one
line of frames, and read back as sounds with their lengths and
frequencies."""

AMPLITUDE = 0.25  # the square wave's level


def timeline(blocks):
    """The samples from the first recorded frame to the last; frames no block
    covers are silent (the tap leaves out blocks of silence)."""
    if not blocks:
        return 0, []
    first = blocks[0]["frame"]
    last = max(b["frame"] + len(b["samples"]) for b in blocks)
    samples = [0.0] * (last - first)
    for block in blocks:
        start = block["frame"] - first
        samples[start:start + len(block["samples"])] = block["samples"]
    return first, samples


def sounds(blocks, rate):
    """Each run of samples at half the level or more: its first frame, its
    length in ms, and its frequency in each part of it (a change of the
    half period is a change of tone), as (Hz, ms) pairs."""
    first, samples = timeline(blocks)
    found = []
    i = 0
    while i < len(samples):
        if abs(samples[i]) < AMPLITUDE / 2:
            i += 1
            continue
        start = i
        changes = []
        while i < len(samples) and abs(samples[i]) >= AMPLITUDE / 2:
            if i > start and (samples[i] > 0) != (samples[i - 1] > 0):
                changes.append(i)
            i += 1
        found.append({"frame": first + start, "ms": (i - start) * 1000 / rate,
                      "tones": tones(changes, start, i, rate)})
    return found


def tones(changes, start, end, rate):
    """The frequencies of a run, from the spacing of its changes of sign."""
    parts = []
    for a, b in zip(changes, changes[1:]):
        half_period = b - a
        hz = round(rate / (2 * half_period))
        if parts and abs(parts[-1][0] - hz) <= 1:
            parts[-1][1].append((a, b))
        else:
            parts.append((hz, [(a, b)]))
    result = []
    for index, (hz, spans) in enumerate(parts):
        begin = start if index == 0 else spans[0][0]
        finish = end if index == len(parts) - 1 else parts[index + 1][1][0][0]
        result.append((hz, (finish - begin) * 1000 / rate))
    return result
