"""The shared colour ramps of the castle pictures (darkest colour first).

Every scene picks its ramps from here so the pictures share one look; change a
ramp here and every picture that uses it follows.  No ramp holds pure black
(0, 0, 0): the darkest shade is always a tinted near-black.
"""
from paint import ramp

# stone and masonry
STONE_COLD = ramp("#141620", "#262a38", "#3c4254", "#5a6174", "#808899", "#aab1bd")
STONE_WARM = ramp("#1c1512", "#33271f", "#4e3d30", "#6e5846", "#937a62", "#b8a184")
STONE_MOSS = ramp("#10180f", "#1f2c1b", "#33442a", "#4c5e3a", "#6d7c4f", "#909b68")
MARBLE = ramp("#2a2634", "#4a4458", "#746d84", "#a29cb0", "#cdc8d6", "#ece8f0")
MARBLE_ROSE = ramp("#2e1c24", "#553542", "#85596a", "#b08594", "#d7b3bd", "#f1dde2")
MORTAR = ramp("#0c0d12", "#181a22")

# wood and metal
WOOD = ramp("#1a0f0a", "#351d11", "#56301a", "#7a4926", "#a06636", "#c48a52")
WOOD_DARK = ramp("#120a08", "#24140e", "#3a2215", "#53331f")
IRON = ramp("#121318", "#23252d", "#3b3f4a", "#5d6370", "#8d94a0")
STEEL = ramp("#1c2028", "#39404c", "#5f6876", "#8f99a6", "#c4ccd4", "#eef2f5")
GOLD = ramp("#2c1a06", "#5a3a0c", "#8c6416", "#c09426", "#e8c452", "#fff0a0")
BRONZE = ramp("#24140a", "#4a2a12", "#74441c", "#a0672c", "#c88f4a")

# cloth
RED_CLOTH = ramp("#1e0508", "#420a10", "#6e1218", "#9c1e22", "#c8392e", "#e86a4a")
BLUE_CLOTH = ramp("#060a1e", "#0e1a42", "#1a2e6e", "#2a489c", "#4470c4", "#78a2e2")
GREEN_CLOTH = ramp("#061208", "#0e2612", "#184020", "#285e30", "#3e8444", "#6aae62")
PURPLE_CLOTH = ramp("#12061a", "#28103a", "#42205e", "#603486", "#8450ae", "#b080d2")
WHITE_CLOTH = ramp("#3a3a48", "#66687a", "#9a9cac", "#c8cad4", "#eceef2")

# sky and light
SKY_DAY = ramp("#2a5a9e", "#3c78bc", "#5a98d4", "#82b8e6", "#b2d6f2", "#e0f0fa")
SKY_DUSK = ramp("#2a1a46", "#52285e", "#8a3a62", "#c85a5a", "#ec9058", "#fcc878")
SKY_NIGHT = ramp("#04061a", "#0a1030", "#141e4a", "#223066", "#364a86")
STAR = ramp("#8890c0", "#d8e0ff", "#fffef0")
FIRE = ramp("#5a1004", "#a02808", "#e05a10", "#f89a28", "#ffd25a", "#fff6c0")
MAGIC = ramp("#100a2a", "#2a1a6a", "#4a3ab0", "#6e6ae0", "#a0b0f8", "#e0ecff")
GLOW_GREEN = ramp("#041a10", "#0a3a20", "#16663a", "#2a9a58", "#5ad088", "#b0f8c8")
WATER = ramp("#06142a", "#0c2848", "#16406a", "#22608e", "#3e88b0", "#7ab8d4")

# living things
SKIN = ramp("#3a1e14", "#6e3e26", "#a86a44", "#d8986a", "#f4c8a0")
HAIR_GOLD = ramp("#3a2408", "#6e4a12", "#a8781e", "#d8aa3a", "#f6da7a")
HAIR_DARK = ramp("#0e0a0a", "#241a18", "#3c2c26", "#58443a")
HAIR_GREY = ramp("#3a3a40", "#6a6a74", "#a0a0aa", "#d4d4dc")
LEAF = ramp("#0a1a0c", "#163418", "#245224", "#387434", "#58984a", "#8cc468")
ZOMBIE = ramp("#141c10", "#263a1e", "#3e5a2e", "#5e7e44", "#86a25e")

NEAR_BLACK = (6, 6, 10)
INK = (18, 14, 24)
