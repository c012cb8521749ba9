"""Press the alarm button with the hook: the rope comes home empty and the alarm is off. The dog
sleeps under the straight way; the rope has to go over the post. The alarm light above the button
shows what the level is about, and goes dark when the button turns green under the hook."""
from kit import obj, sprite
from rope_kit import RopeLevel


def build():
    L = RopeLevel(4, "Alarm off. Sweet dreams.")
    L.thief(-1.6, -3.4)
    L.dog("Guard Dog", 0.5, -3.4, facing=-1, scale=0.6)
    L.rope_post("Post", 0.35, -0.9, r=0.3)
    # The light is the goal the player reads at a glance; the art is 256 px, drawn 0.9 units wide.
    L.static.append(obj("Alarm Light", (1.95, -1.55), [sprite("result_lose_alarm", "scenery", ppu=256 / 0.9)]))
    light = L.static_path("Alarm Light")
    L.rope_switch("Alarm Button", 1.95, -2.55, "OneTouch", width=0.75, pressed="button_green_pressed",
                  action=[{"target": light, "call": "GameObject.SetActive", "args": [False]}])
    return L
