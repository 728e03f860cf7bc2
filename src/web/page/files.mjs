// The files offered for download: the table and the script with the bytes
// the program wrote, and the picture, as SVG and as PNG.

import { savedPicture } from "./svg.mjs";

const byId = (id) => document.getElementById(id);

// A link that downloads `name`, its contents `blob` (or given later, by
// setting its href).
function offer(name, blob) {
  const link = Object.assign(document.createElement("a"), { className: "file", download: name, textContent: name });
  if (blob) link.href = URL.createObjectURL(blob);
  byId("downloads").appendChild(link);
  byId("files").hidden = false;
  return link;
}

export function clearFiles() {
  for (const link of byId("downloads").querySelectorAll("a")) URL.revokeObjectURL(link.href);
  byId("downloads").textContent = "";
  byId("files").hidden = true;
}

// The program's files that it wrote, read from `fs`, its file system: [name,
// bytes] pairs, none where the run was refused.
export function writtenFiles(fs) {
  const files = [];
  for (const name of ["Disol_ideal.dat", "Disol_ideal.gnp"]) {
    try {
      files.push([name, fs.readFile(name)]);
    } catch (missing) {
      // not written
    }
  }
  return files;
}

// Offers `files` (writtenFiles), and the picture of `picture`, described by
// `description`, where there is one. The links stand at once, so that
// nothing moves once the result is scrolled into view; what they download is
// made once the drawing is on screen, for the drawing not to wait for it (a
// copy of each file, and above all the PNG), unless `current()` says a new
// calculation began.
export function offerFiles(files, picture, description, current) {
  const links = files.map(([name]) => offer(name));
  requestAnimationFrame(() => setTimeout(() => {
    if (!current()) return;
    files.forEach(([, bytes], i) => {
      links[i].href = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
    });
    if (!picture) return;
    const svg = savedPicture(picture, description);
    offer("Disol_ideal.svg", new Blob([svg], { type: "image/svg+xml" }));
    const image = new Image();
    image.onload = () => {
      const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
      canvas.getContext("2d").drawImage(image, 0, 0);
      canvas.toBlob((blob) => { if (current()) offer("Disol_ideal.png", blob); }, "image/png");
    };
    image.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
  }, 0));
}
