"""The compartment's spiked door rolls up and down, and in front of it a saw rides its pole across
the way to the doorway. Each keeps its own beat: reach through when the door is up and the saw
has gone by, and be back before either returns."""
from kit import Level
import props_kit as props
import train_kit


def build():
    L = Level(16, "Perfect timing, twice.", hint_type="ScenePath", backdrop=train_kit.BG)
    train_kit.compartment(L)
    L.loot("Phone", 1.8, -0.3, "phone")
    saw = L.saw("Saw", -0.3, -2.6, 0.35)
    props.mover(L, saw, (-0.3, -2.6), (-0.3, 0.9), speed=2.0, loop=True)
    L.hint_path("Reach", [(-1.23, -2.62), (1.8, -0.3)])
    return L
