"""The automatic player's parts: the game process it talks to, the shipped
word lists, the game's rules as a model, the referee that holds every state
snapshot against that model, and the player itself."""
