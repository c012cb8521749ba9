"""The phone lies in the next compartment, through a doorway whose door rolls up and down on its
own, its lower edge all spikes. Reach through while it is up, and be out before it comes down."""
from kit import Level
import props_kit as props
import train_kit


def build():
    L = Level(10, "Mind the doors.", hint_type="ScenePath", backdrop=train_kit.BG)
    train_kit.compartment(L)
    L.loot("Phone", 1.8, -0.3, "phone")
    L.hint_path("Reach", [(-1.23, -2.62), (1.8, -0.3)])
    return L
