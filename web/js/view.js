// The view of the box: black, outlined in white, the electrons white at alpha 0.7 (so that
// overlapping electrons look brighter), the force centres in light blue at their current radii
// above them, and a followed electron above the centres in orange, its fading trail under them.
// The box keeps its aspect ratio; model y runs upwards.

const ELECTRON_RADIUS = 3;  // model units, until the kernel gives the radius for the box's fill
const ELECTRON_ALPHA = 0.7;
const CENTRE_COLOUR = 'rgb(77, 128, 255)';
const FOLLOWED_COLOUR = 'rgb(255, 160, 0)';
const TRAIL_PARTS = 12;
const PICK_REACH_PX = 6;
const FOLLOWED_CORE_PX = 5;  // the followed electron's least radius, canvas pixels
const RING_PX = 1.5;         // the width of each of its rings

export class BoxView {
    constructor(canvas, container) {
        this.canvas = canvas;
        this.container = container;
        this.context = canvas.getContext('2d', { alpha: false });
        this.frame = null;
        this.ions = new Float32Array(0);
        this.scale = 1;       // CSS pixels per model length unit
        this.pixelScale = 1;  // canvas pixels per model length unit
        this.image = null;
        this.intensity = null;
        this.disc = null;
        this.electronRadius = ELECTRON_RADIUS;
        this.onScale = null;  // told the canvas pixels a unit whenever they change
        new ResizeObserver(() => this.fit()).observe(container);
    }

    setIons(ions) {
        this.ions = ions;
    }

    show(frame) {
        const resized = !this.frame || this.frame.width !== frame.width || this.frame.height !== frame.height;
        this.frame = frame;
        if (resized)
            this.fit();
        else
            this.draw();
    }

    // The box as large as the space allows, at its top left corner.
    fit() {
        if (!this.frame)
            return;
        const { width, height } = this.frame;
        const room = this.container.getBoundingClientRect();
        this.scale = Math.max(1e-3, Math.min(room.width / width, room.height / height));
        const ratio = window.devicePixelRatio || 1;
        const cssWidth = Math.max(1, Math.floor(width * this.scale));
        const cssHeight = Math.max(1, Math.floor(height * this.scale));
        this.canvas.style.width = cssWidth + 'px';
        this.canvas.style.height = cssHeight + 'px';
        this.canvas.width = Math.max(1, Math.round(cssWidth * ratio));
        this.canvas.height = Math.max(1, Math.round(cssHeight * ratio));
        this.pixelScale = this.canvas.width / width;
        this.image = this.context.createImageData(this.canvas.width, this.canvas.height);
        this.intensity = new Uint8Array(this.canvas.width * this.canvas.height);
        this.disc = discCover(this.electronRadius * this.pixelScale, ELECTRON_ALPHA);
        this.onScale?.(this.pixelScale);
        this.draw();
    }

    // Electrons drawn smaller where many fill a small box (radius in model units).
    setElectronRadius(radius, pixelsPerUnit) {
        if (pixelsPerUnit !== this.pixelScale || radius === this.electronRadius)
            return;
        this.electronRadius = radius;
        this.disc = discCover(radius * this.pixelScale, ELECTRON_ALPHA);
        this.draw();
    }

    draw() {
        if (!this.frame || !this.image)
            return;
        this.drawElectrons();
        const context = this.context;
        context.putImageData(this.image, 0, 0);
        context.save();
        const k = this.pixelScale;
        context.setTransform(k, 0, 0, -k, 0, this.canvas.height);
        this.drawTrail();
        this.drawCentres();
        this.drawFollowed();
        context.restore();
        context.strokeStyle = 'white';
        context.lineWidth = 1;
        context.strokeRect(0.5, 0.5, this.canvas.width - 1, this.canvas.height - 1);
    }

    // The electrons blended into a grey picture of the box, then spread to its colours.
    drawElectrons() {
        const { positions } = this.frame;
        const w = this.canvas.width;
        const h = this.canvas.height;
        const intensity = this.intensity;
        intensity.fill(0);
        const k = this.pixelScale;
        const top = this.frame.height;
        const { dx, dy, weight, reach } = this.disc;
        const cover = dx.length;
        for (let i = 0; i < positions.length; i += 2) {
            const cx = Math.floor(positions[i] * k);
            const cy = Math.floor((top - positions[i + 1]) * k);
            const inside = cx >= reach && cy >= reach && cx < w - reach && cy < h - reach;
            for (let j = 0; j < cover; ++j) {
                const x = cx + dx[j];
                const y = cy + dy[j];
                if (!inside && (x < 0 || y < 0 || x >= w || y >= h))
                    continue;
                const at = y * w + x;
                const v = intensity[at];
                intensity[at] = v + (((255 - v) * weight[j] + 128) >> 8);
            }
        }
        const pixels = new Uint32Array(this.image.data.buffer);
        for (let i = 0; i < pixels.length; ++i)
            pixels[i] = 0xff000000 | (intensity[i] * 0x010101);
    }

    drawCentres() {
        const ions = this.ions;
        const radii = this.frame.radii;
        if (!radii || radii.length * 2 !== ions.length)
            return;
        const context = this.context;
        context.fillStyle = CENTRE_COLOUR;
        context.beginPath();
        for (let i = 0; i < radii.length; ++i) {
            const x = ions[2 * i];
            const y = ions[2 * i + 1];
            context.moveTo(x + radii[i], y);
            context.arc(x, y, radii[i], 0, 2 * Math.PI);
        }
        context.fill();
    }

    // The trail fades from the oldest point to the newest; the electron over it.
    drawTrail() {
        const { trail, followedAt } = this.frame;
        if (!followedAt)
            return;
        const context = this.context;
        context.strokeStyle = FOLLOWED_COLOUR;
        context.lineWidth = 2 / this.pixelScale;
        context.lineJoin = 'round';
        const points = trail ? trail.length / 2 : 0;
        const part = Math.max(1, Math.ceil(points / TRAIL_PARTS));
        for (let start = 0; start + 1 < points; start += part) {
            context.globalAlpha = 0.15 + 0.85 * (start + part) / points;
            context.beginPath();
            context.moveTo(trail[2 * start], trail[2 * start + 1]);
            for (let i = start + 1; i <= Math.min(points - 1, start + part); ++i)
                context.lineTo(trail[2 * i], trail[2 * i + 1]);
            context.stroke();
        }
        context.globalAlpha = 1;
    }

    // Above the centres, larger than the others, in a black and a white ring, so that it
    // shows on the white of a crowded box and on the black of an empty one.
    drawFollowed() {
        const { followedAt } = this.frame;
        if (!followedAt)
            return;
        const context = this.context;
        const core = Math.max(1.5 * this.electronRadius * this.pixelScale, FOLLOWED_CORE_PX);
        for (const [radius, colour] of [[core + 2 * RING_PX, 'white'], [core + RING_PX, 'black'], [core, FOLLOWED_COLOUR]]) {
            context.fillStyle = colour;
            context.beginPath();
            context.arc(followedAt.x, followedAt.y, radius / this.pixelScale, 0, 2 * Math.PI);
            context.fill();
        }
    }

    // A click's place in model units, and the distance within which it picks an electron.
    modelPointAt(event) {
        if (!this.frame)
            return null;
        const rect = this.canvas.getBoundingClientRect();
        const x = (event.clientX - rect.left) / this.scale;
        const y = this.frame.height - (event.clientY - rect.top) / this.scale;
        return { x, y, reach: Math.max(ELECTRON_RADIUS, PICK_REACH_PX / this.scale) };
    }
}

// The pixels a disc of radius r covers around the pixel of its centre, each with its weight
// out of 256: alpha times the share of the pixel inside the disc (4 x 4 samples).
function discCover(r, alpha) {
    const reach = Math.ceil(r + 0.5);
    const dx = [];
    const dy = [];
    const weight = [];
    for (let y = -reach; y <= reach; ++y) {
        for (let x = -reach; x <= reach; ++x) {
            let inside = 0;
            for (let sy = 0; sy < 4; ++sy) {
                for (let sx = 0; sx < 4; ++sx) {
                    const px = x + (sx + 0.5) / 4 - 0.5;
                    const py = y + (sy + 0.5) / 4 - 0.5;
                    if (px * px + py * py <= r * r)
                        ++inside;
                }
            }
            const w = Math.round(256 * alpha * inside / 16);
            if (w > 0) {
                dx.push(x);
                dy.push(y);
                weight.push(w);
            }
        }
    }
    if (weight.length === 0) {  // smaller than a pixel: one faint pixel
        dx.push(0);
        dy.push(0);
        weight.push(Math.max(1, Math.round(256 * alpha * Math.min(1, Math.PI * r * r))));
    }
    return { dx: Int32Array.from(dx), dy: Int32Array.from(dy), weight: Int32Array.from(weight), reach };
}
