# The busy yard (docs/PERFORMANCE.md, "The busy yard") written for Godot 3, to measure the same
# workload on another engine beside ours: bricks are Spatial nodes under their stack nodes, the
# poses are the nodes' transforms. Run headless:
#   godot3-server --no-window --path bench/busy-yard/godot -s busy_yard.gd
# It prints the same JSON lines as `build/dev/bench/busy-yard` (counts after frames 600 and 3600,
# then the frame times of frames 601..3600 in ms).
extends SceneTree

const DT = 1.0 / 60.0
const PRODUCERS = 100
const MACHINES = 20
const FULL_HEIGHT = 0.4
const HALF_HEIGHT = 0.4
const UNLIMITED = -1


class YardStack:
	var node: Spatial
	var columns: int
	var capacity: int
	var settled = []  # [brick, height]
	var incoming = []

	func _init(parent: Spatial, offset: Vector3, column_count: int, cap: int):
		node = Spatial.new()
		parent.add_child(node)
		node.translation = offset
		columns = column_count
		capacity = cap

	func count() -> int:
		return settled.size() + incoming.size()

	func full() -> bool:
		return capacity != UNLIMITED and count() >= capacity

	func at(i: int):
		return settled[i] if i < settled.size() else incoming[i - settled.size()]

	# The column walked brick by brick on every call, on purpose (the same work in every engine).
	func wanted_local(i: int) -> Vector3:
		var c = i % columns
		var h = 0.0
		var j = c
		while j < i:
			h += at(j)[1]
			j += columns
		var foot_x = (c - 0.5 * (columns - 1)) * 1.2
		return Vector3(foot_x, h + at(i)[1] / 2.0, 0)

	func add_incoming(brick: Spatial, height: float) -> Vector3:
		incoming.append([brick, height])
		return node.global_transform.xform(wanted_local(count() - 1))

	func land(brick: Spatial):
		for k in range(incoming.size()):
			if incoming[k][0] == brick:
				var height = incoming[k][1]
				incoming.remove(k)
				add_settled(brick, height)
				return

	func add_settled(brick: Spatial, height: float):
		settled.append([brick, height])
		brick.get_parent().remove_child(brick)
		node.add_child(brick)
		brick.transform = Transform(Basis(), wanted_local(settled.size() - 1))

	func pop_settled() -> Spatial:
		return settled.pop_back()[0]


class ArcFlight:
	var target: Vector3
	var velocity: Vector3
	var gravity: float

	func _init(p: Vector3, q: Vector3):
		target = q
		var apex = max(p.y, q.y) + 0.4
		var flat = Vector3(q.x - p.x, 0, q.z - p.z)
		var length = flat.length()
		var duration = length / 10.0
		gravity = 4.0 * (2.0 * apex - p.y - q.y) / (duration * duration)
		velocity = Vector3(flat.x / length * 10.0, (4.0 * apex - 3.0 * p.y - q.y) / duration, flat.z / length * 10.0)

	# True when the flight has ended (the brick is on its target).
	func step(brick: Spatial) -> bool:
		var position = brick.global_transform.origin
		if velocity.y <= 0 and position.y <= target.y:
			brick.global_transform.origin = target
			return true
		velocity.y -= gravity * DT
		brick.global_transform.origin = position + velocity * DT
		return false


# A chop machine's work on one brick, resumed once a frame.
class Chop:
	var brick: Spatial
	var flight: ArcFlight
	var until = 0.0
	var stage = 0  # 0 flying in, 1 waiting, 2 halves flying
	var halves = []  # [brick, flight, landed]

	func _init(b: Spatial, chop_point: Vector3, root: Spatial):
		brick = b
		var at = brick.global_transform.origin
		brick.get_parent().remove_child(brick)
		root.add_child(brick)
		brick.transform = Transform(Basis(), at)
		flight = ArcFlight.new(at, chop_point)

	# Returns true when the work is done.
	func resume(yard, machine) -> bool:
		if stage == 0:
			if not flight.step(brick):
				return false
			until = yard.time + 0.3
			stage = 1
		if stage == 1:
			if yard.time < until:
				return false
			yard.free_brick(brick)
			for dz in [-0.25, 0.25]:
				var at = machine.chop_point + Vector3(0, 0, dz)
				var half = yard.make_brick(at, Quat())
				yard.halves_made += 1
				halves.append([half, ArcFlight.new(at, machine.output.add_incoming(half, HALF_HEIGHT)), false])
			stage = 2
		for h in halves:
			if not h[2] and h[1].step(h[0]):
				h[2] = true
				machine.output.land(h[0])
		return halves[0][2] and halves[1][2]


class Machine:
	var input: YardStack
	var output: YardStack
	var chop_point: Vector3
	var last_work_start = -INF


var yard_root: Spatial
var time = 0.0
var bricks_made = 0
var halves_made = 0
var bricks_live = 0
var producer_stacks = []
var producer_phase = []
var spawn_points = []
var machines = []
var movers = []  # [brick, stack, target]
var routines = []  # [chop, machine]
var feed_phase = 0.0
var feed_round = 0
var sink_phase = 0.0


func make_brick(at: Vector3, rotation: Quat) -> Spatial:
	var brick = Spatial.new()
	yard_root.add_child(brick)
	brick.transform = Transform(Basis(rotation), at)
	bricks_live += 1
	return brick


func free_brick(brick: Spatial):
	brick.get_parent().remove_child(brick)
	brick.free()
	bricks_live -= 1


func build():
	yard_root = Spatial.new()
	get_root().add_child(yard_root)
	for p in range(PRODUCERS):
		var producer = Spatial.new()
		yard_root.add_child(producer)
		var at = Vector3(6 * (p % 10), 0, 6 * (p / 10))
		producer.translation = at
		producer_stacks.append(YardStack.new(producer, Vector3(3, 0, 0), 2, 50))
		producer_phase.append(0.0)
		spawn_points.append(at + Vector3(1.5, 1, 0))
	for m in range(MACHINES):
		var node = Spatial.new()
		yard_root.add_child(node)
		var at = Vector3(5 * m, 0, -20)
		node.translation = at
		var machine = Machine.new()
		machine.input = YardStack.new(node, Vector3(-2, 0, 0), 1, UNLIMITED)
		machine.output = YardStack.new(node, Vector3(2, 0, 0), 2, UNLIMITED)
		machine.chop_point = at + Vector3(0, 1, 2)
		machines.append(machine)


func run_frame():
	time += DT
	# A. producers
	for p in range(PRODUCERS):
		if producer_phase[p] < 1:
			producer_phase[p] += DT / 0.1
		if producer_phase[p] >= 1:
			var stack = producer_stacks[p]
			if not stack.full():
				producer_phase[p] -= 1
				var brick = make_brick(spawn_points[p], Quat(Vector3.UP, deg2rad(90)))
				bricks_made += 1
				movers.append([brick, stack, stack.add_incoming(brick, FULL_HEIGHT)])
	# B. straight moves
	var reach = 5 * DT
	var max_turn = deg2rad(1080 * DT)
	var kept = 0
	for i in range(movers.size()):
		var m = movers[i]
		var brick: Spatial = m[0]
		var pose = brick.global_transform
		var position = pose.origin
		var d = m[2] - position
		var distance = d.length()
		if distance <= reach:
			m[1].land(brick)
			continue
		var rotation = pose.basis.get_rotation_quat()
		var angle = 2.0 * acos(min(abs(rotation.w), 1.0))
		var turned = Quat() if angle <= max_turn else rotation.slerp(Quat(), max_turn / angle)
		brick.global_transform = Transform(Basis(turned), position + d / distance * reach)
		movers[kept] = m
		kept += 1
	movers.resize(kept)
	# C. feeder
	feed_phase += DT / 0.1
	if feed_phase >= 1:
		feed_phase -= 1
		for m in range(MACHINES):
			var source = producer_stacks[(m * 5 + feed_round) % PRODUCERS]
			if not source.settled.empty():
				machines[m].input.add_settled(source.pop_settled(), FULL_HEIGHT)
		feed_round += 1
	# D. resume the work routines
	kept = 0
	for i in range(routines.size()):
		var r = routines[i]
		if not r[0].resume(self, r[1]):
			routines[kept] = r
			kept += 1
	routines.resize(kept)
	# E. chop machines start work (the routine's first step now)
	for machine in machines:
		if time >= machine.last_work_start + 0.2 and not machine.input.settled.empty():
			machine.last_work_start = time
			var chop = Chop.new(machine.input.pop_settled(), machine.chop_point, yard_root)
			if not chop.resume(self, machine):
				routines.append([chop, machine])
	# F. sink
	sink_phase += DT / 0.1
	if sink_phase >= 1:
		sink_phase -= 1
		for machine in machines:
			if not machine.output.settled.empty():
				free_brick(machine.output.pop_settled())


func counts_json(frame: int) -> String:
	var ps = 0
	var pi = 0
	var ins = 0
	var os = 0
	var oi = 0
	for s in producer_stacks:
		ps += s.settled.size()
		pi += s.incoming.size()
	for m in machines:
		ins += m.input.settled.size()
		os += m.output.settled.size()
		oi += m.output.incoming.size()
	return ('{"frame":%d,"bricks_live":%d,"bricks_made":%d,"halves_made":%d,"movers":%d,"routines":%d,'
			+ '"producer_settled":%d,"producer_incoming":%d,"input_settled":%d,"output_settled":%d,'
			+ '"output_incoming":%d}') % [frame, bricks_live, bricks_made, halves_made, movers.size(),
			routines.size(), ps, pi, ins, os, oi]


func _initialize():
	build()
	var samples = []
	for frame in range(1, 3601):
		var start = OS.get_ticks_usec()
		run_frame()
		var end = OS.get_ticks_usec()
		if frame > 600:
			samples.append((end - start) / 1000.0)
		if frame == 600 or frame == 3600:
			print(counts_json(frame))
	var total = 0.0
	for s in samples:
		total += s
	samples.sort()
	print('{"frames":%d,"mean_ms":%.4f,"median_ms":%.4f,"p99_ms":%.4f,"bricks_live":%d,"bricks_made":%d,"halves_made":%d}'
			% [samples.size(), total / samples.size(), (samples[1499] + samples[1500]) / 2.0, samples[2969],
			bricks_live, bricks_made, halves_made])
	quit()
