"""Moving dangers for the rope levels: props_kit's pieces, made to send a rope that touches them
home the losing way, as rope_kit's own dangers do.

    import rope_props
    rope_props.swing(L, "Pendulum", (0.4, 3.6), length=2.8, swing_from=-35, swing_to=35, speed=1.2)
"""
import props_kit as props


def _send_rope_home(level, weight_path):
    pivot_name = weight_path[len(level.static_path("")):].split("/")[0]
    pivot = next(o for o in level.static if o["name"] == pivot_name)
    weight = next(c for c in pivot["children"] if c["name"] == "Weight")
    for c in weight["components"]:
        if c["type"] == "BlockObj":
            c["handBack"] = True
    return weight_path


def swing(level, name, pivot, length, swing_from, swing_to, speed, radius=0.26, blade=None, **events):
    """A swinging weight (or, with blade=r, a saw blade on the chain) that catches the rope."""
    weight = props.swing(level, name, pivot, length, swing_from, swing_to, speed,
                         radius=blade if blade else radius, **events)
    if blade:
        level.blade_on_swing(weight, blade)
    return _send_rope_home(level, weight)
