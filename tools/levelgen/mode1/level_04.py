"""Press the alarm button with the hook: the rope comes home empty and the alarm is off. The dog
sleeps under the straight way; the rope has to go over the post."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(4, "Alarm off. Sweet dreams.")
    L.thief(-1.6, -3.4)
    L.dog("Guard Dog", 0.5, -3.4, facing=-1, scale=0.6)
    L.rope_post("Post", 0.35, -0.9, r=0.3)
    L.rope_switch("Alarm Button", 1.95, -2.55, "OneTouch", width=0.75)
    return L
