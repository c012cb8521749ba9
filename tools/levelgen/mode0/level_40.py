"""The last job: everything the thief has learnt, at once. The crown rides a rail behind a wall
crowned with spikes, and dips under a laser at the bottom of every ride. Nothing stands above the
wall but the swinging weight: catch it, ride it over the spikes, then hold the hand out at the
rail, above the beam, and let go as the crown rides into it."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(40, "Forty jobs. The city never knew.")
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Wall", 0.35, -2.2, 0.4, 2.2, S)
    L.spikes("Wall Spikes", 0.35, -0.9, 0.4)
    # Chasing the crown down its rail lays the arm across the beam.
    L.laser("Beam", 0.75, 6.0, -1.95)
    crown = L.loot("Crown", 1.85, 0.6, "crown", size=0.75)
    props.mover(L, crown, (1.85, 0.6), (1.85, -2.7), speed=0.6, loop=True)
    props.swing(L, "Swing", (0.35, 4.0), length=2.3, swing_from=-45, swing_to=45, speed=0.9, radius=0.3,
                danger=False)
    return L
