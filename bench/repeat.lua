-- Peer of repeat.anx: REPEAT ... UNTIL is Lua's own repeat ... until.
local ROUNDS = 20000

local function main()
  local n = 0
  local total = 0
  local longest = 0
  local best = 0
  repeat
    n = n + 1
    local x = n
    local steps = 0
    repeat
      if x % 2 == 0 then
        x = x // 2
      else
        x = 3 * x + 1
      end
      steps = steps + 1
    until x <= 1
    total = total + steps
    if steps > longest then
      longest = steps
      best = n
    end
  until n >= ROUNDS
  print(total .. " " .. best .. " " .. longest)
end

main()
