"""The last job on the line. A lamp swings across the way to the compartment, whose spiked door
rolls up and down. Brake while the lamp is out of the way, then reach through the doorway while
the door is up."""
from kit import Level, call
import props_kit as props
import train_kit


def build():
    L = Level(20, "End of the line.", hint_type="ScenePath", backdrop=train_kit.BG)
    train_kit.compartment(L)
    L.loot("Diamond", 1.8, -0.3, "diamond")
    lamp = props.swing(L, "Lamp", (-0.3, 3.9), length=5.3, swing_from=-18, swing_to=2, speed=0.4, radius=0.3)
    props.lift_area(L, "Brake", -0.5, -2.6, action=[call(lamp, "MoveObject.Stopmove")])
    L.hint_path("Brake", [(-1.23, -2.62), (-0.5, -2.6)])
    L.hint_path("Reach", [(-1.23, -2.62), (1.8, -0.3)])
    return L
