-- Peer of draw.anx. Lua cannot use the program's drawing, so this does the same work by
-- hand: the ring's placement matrix is turned and shifted every frame, its 200 points are
-- transformed and projected in the parallel view onto a 640 x 480 picture, and its 200
-- edges are rasterized twice per frame (erase in colour 0, draw in colour 15) into a
-- table of pixels. It prints the ring's final centre, as draw.anx does.
local WIDTH, HEIGHT = 640, 480
local MAX_X, MAX_Y = WIDTH - 1, HEIGHT - 1
local FRAMES = 2000
local PI = 3.1415926535883 -- pi as the 6-byte real holds it
local VIEW = math.cos(45 / (180 / PI)) -- all four view-angle sines and cosines are equal

local function float48(data, at)
  local e = data:byte(at)
  if e == 0 then return 0.0 end
  local fraction = 0
  for i = at + 5, at + 1, -1 do fraction = fraction * 256 + data:byte(i) end
  local sign = 1.0
  if fraction >= 2 ^ 39 then
    sign = -1.0
    fraction = fraction - 2 ^ 39
  end
  return sign * (1 + fraction / 2 ^ 39) * 2.0 ^ (e - 129)
end

local function load(name)
  local f = assert(io.open(name, "rb"))
  local data = f:read("a")
  f:close()
  local values = {}
  for at = 1, #data - 5, 6 do values[#values + 1] = float48(data, at) end
  local count = math.tointeger(values[1] // 1)
  local points = {}
  for i = 0, count - 1 do
    points[i + 1] = { values[2 + 3 * i], values[3 + 3 * i], values[4 + 3 * i] }
  end
  local at = 2 + 3 * count
  local edges = {}
  for j = 0, math.tointeger(values[at] // 1) - 1 do
    edges[j + 1] = { math.tointeger(values[at + 1 + 2 * j] // 1),
                     math.tointeger(values[at + 2 + 2 * j] // 1) }
  end
  return points, edges
end

local function round_half_away(v)
  if v >= 0 then return math.tointeger(math.floor(v + 0.5)) end
  return -math.tointeger(math.floor(-v + 0.5))
end

local function transform(m, p)
  local x, y, z = p[1], p[2], p[3]
  return ((x * m[1] + y * m[4]) + z * m[7]) + m[10],
         ((x * m[2] + y * m[5]) + z * m[8]) + m[11],
         ((x * m[3] + y * m[6]) + z * m[9]) + m[12]
end

local function project(m, points)
  local sx, sy = MAX_X / 1000, MAX_Y / 1000
  local screen = {}
  for i, p in ipairs(points) do
    local x, y, z = transform(m, p)
    screen[i] = { round_half_away((((x * VIEW) + 500) - y * VIEW) * sx),
                  round_half_away((((500 - z) + x * VIEW) + y * VIEW) * sy) }
  end
  return screen
end

local function line(fb, x1, y1, x2, y2, colour)
  local dx, dy = x2 - x1, y2 - y1
  local steps = math.max(math.abs(dx), math.abs(dy))
  if steps == 0 then
    if x1 >= 0 and x1 < WIDTH and y1 >= 0 and y1 < HEIGHT then fb[y1 * WIDTH + x1] = colour end
    return
  end
  for i = 0, steps do
    local x = x1 + (2 * i * dx + steps) // (2 * steps)
    local y = y1 + (2 * i * dy + steps) // (2 * steps)
    if x >= 0 and x < WIDTH and y >= 0 and y < HEIGHT then fb[y * WIDTH + x] = colour end
  end
end

local function draw(fb, screen, edges, colour)
  for _, e in ipairs(edges) do
    local a, b = screen[e[1]], screen[e[2]]
    line(fb, a[1], a[2], b[1], b[2], colour)
  end
end

local function rotate_z(m, degrees)
  local theta = (degrees / 180) * PI
  local c, s = math.cos(theta), math.sin(theta)
  for r = 1, 12, 3 do
    local a, b = m[r], m[r + 1]
    m[r], m[r + 1] = a * c - b * s, a * s + b * c
  end
end

local function centre(m, points)
  local sx, sy, sz = 0.0, 0.0, 0.0
  for _, p in ipairs(points) do
    local x, y, z = transform(m, p)
    sx, sy, sz = sx + x, sy + y, sz + z
  end
  return { sx / #points, sy / #points, sz / #points }
end

local function main()
  local points, edges = load("ring200.M3D")
  local fb = {}
  for i = 0, WIDTH * HEIGHT - 1 do fb[i] = 0 end
  local m = { 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0 }
  local position = centre(m, points)
  local screen = project(m, points)
  draw(fb, screen, edges, 15)
  for _ = 1, FRAMES do
    draw(fb, screen, edges, 0)
    for k = 1, 3 do m[9 + k] = m[9 + k] - position[k] end
    rotate_z(m, 3)
    for k = 1, 3 do m[9 + k] = m[9 + k] + position[k] end
    m[10] = m[10] + 0.125
    position[1] = position[1] + 0.125
    screen = project(m, points)
    draw(fb, screen, edges, 15)
  end
  local c = centre(m, points)
  print(string.format("%d %d %d", round_half_away(c[1]), round_half_away(c[2]), round_half_away(c[3])))
end

main()
