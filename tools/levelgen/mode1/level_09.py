"""A spiked pillar with a post on top stands between the thief and the ring, under a laser: hook
the rope over the post, through the gap under the beam, and he flies up, over and down to it."""
from kit import obj, sprite
from rope_kit import RopeLevel


def build():
    L = RopeLevel(9, "Up, over and in.")
    L.thief(-1.7, -3.9)
    # The pillar is only a picture: its spikes are what the rope must keep off.
    L.static.append(obj("Pillar", (0.2, -2.6), [sprite("wall_stone", "scenery", tiled=(0.36, 4.4))]))
    L.wall_spikes("Left Spikes", 0.02, -2.8, 3.8, points=-1)
    L.wall_spikes("Right Spikes", 0.38, -2.8, 3.8, points=1)
    L.rope_post("Post", 0.2, 0.2, r=0.5)
    L.laser("Ceiling Laser", -4.9, 4.9, 1.7)
    # The ring alone: a crown beside it read as a second piece of loot that nothing could take.
    L.target("Ring", 1.9, -2.5, "Static")
    return L
