// The page of zentrope-serve: each chosen or dropped document is posted on
// its own to /api/convert, so each shows its own upload and conversion and
// a failure touches only its document. "Download all" packs the PDFs the
// page holds into a ZIP here, without converting them again.
'use strict';

(function () {
  const input = document.getElementById('file-input');
  const dropZone = document.getElementById('drop-zone');
  const tokenInput = document.getElementById('token-input');
  const results = document.getElementById('results');
  const emptyNote = document.getElementById('empty-note');
  const downloadAll = document.getElementById('download-all');
  const announcer = document.getElementById('announcer');
  const converted = []; // {name, blob}

  function announce(text) {
    announcer.textContent = text;
  }

  function pdfNameOf(name) {
    const dot = name.lastIndexOf('.');
    return (dot >= 0 ? name.substring(0, dot) : name) + '.pdf';
  }

  function uniqueName(name) {
    const taken = new Set(converted.map((entry) => entry.name));
    if (!taken.has(name)) return name;
    const stem = name.replace(/\.pdf$/, '');
    for (let number = 2; ; ++number) {
      const candidate = stem + ' (' + number + ').pdf';
      if (!taken.has(candidate)) return candidate;
    }
  }

  function addRow(file) {
    emptyNote.hidden = true;
    const row = document.createElement('li');
    const name = document.createElement('div');
    name.className = 'name';
    name.textContent = file.name;
    const progress = document.createElement('progress');
    progress.max = 100;
    progress.value = 0;
    progress.setAttribute('aria-label', 'Progress of ' + file.name);
    const status = document.createElement('div');
    status.className = 'status';
    status.textContent = 'Waiting to upload';
    row.append(name, progress, status);
    results.append(row);
    return { row, progress, status };
  }

  function failureReason(request) {
    try {
      const answer = JSON.parse(request.responseText);
      if (answer && answer.error) return answer.error;
    } catch (ignored) { /* not JSON: the status says enough */ }
    return 'The server answered ' + request.status + ' ' + request.statusText + '.';
  }

  function convert(file) {
    const view = addRow(file);
    const body = new FormData();
    body.append('document', file, file.name);
    const request = new XMLHttpRequest();
    request.open('POST', 'api/convert');
    request.responseType = 'blob';
    if (tokenInput.value) request.setRequestHeader('Authorization', 'Bearer ' + tokenInput.value);
    request.upload.addEventListener('progress', (event) => {
      if (event.lengthComputable) view.progress.value = Math.round((event.loaded / event.total) * 100);
      view.status.textContent = 'Uploading';
    });
    request.upload.addEventListener('load', () => {
      view.progress.removeAttribute('value'); // converting: no measure, so the bar shows activity
      view.status.textContent = 'Converting';
    });
    request.addEventListener('load', () => {
      if (request.status === 200) {
        const name = uniqueName(pdfNameOf(file.name));
        converted.push({ name, blob: request.response });
        view.progress.value = 100;
        view.status.textContent = 'Converted: ';
        const link = document.createElement('a');
        link.href = URL.createObjectURL(request.response);
        link.download = name;
        link.textContent = 'Download ' + name;
        view.status.append(link);
        downloadAll.hidden = converted.length < 2;
        announce(file.name + ' converted.');
        return;
      }
      request.response.text().then((text) => {
        const failed = { responseText: text, status: request.status, statusText: request.statusText };
        view.progress.value = 0;
        view.status.className = 'status failed';
        view.status.textContent = 'Not converted: ' + failureReason(failed);
        announce(file.name + ' was not converted.');
      });
    });
    request.addEventListener('error', () => {
      view.status.className = 'status failed';
      view.status.textContent = 'Not converted: the server could not be reached.';
      announce(file.name + ' was not converted.');
    });
    request.send(body);
  }

  function convertAll(files) {
    for (const file of files) convert(file);
  }

  // The ZIP of the PDFs held: entries stored as they are (PKWARE APPNOTE,
  // method 0, UTF-8 names).
  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  async function zipOf(entries) {
    const encoder = new TextEncoder();
    const parts = [];
    const directory = [];
    let offset = 0;
    for (const entry of entries) {
      const name = encoder.encode(entry.name);
      const data = new Uint8Array(await entry.blob.arrayBuffer());
      const crc = crc32(data);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true);
      local.setUint16(12, 0x21, true); // 1980-01-01
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, data.length, true);
      local.setUint16(26, name.length, true);
      parts.push(local, name, data);
      const central = new DataView(new ArrayBuffer(46));
      central.setUint32(0, 0x02014b50, true);
      central.setUint16(4, 20, true);
      central.setUint16(6, 20, true);
      central.setUint16(8, 0x0800, true);
      central.setUint16(14, 0x21, true);
      central.setUint32(16, crc, true);
      central.setUint32(20, data.length, true);
      central.setUint32(24, data.length, true);
      central.setUint16(28, name.length, true);
      central.setUint32(42, offset, true);
      directory.push(central, name);
      offset += 30 + name.length + data.length;
    }
    const directorySize = directory.reduce((sum, part) => sum + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, directorySize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...directory, end], { type: 'application/zip' });
  }

  downloadAll.addEventListener('click', async () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(await zipOf(converted));
    link.download = 'converted.zip';
    document.body.append(link);
    link.click();
    link.remove();
  });

  input.addEventListener('change', () => {
    convertAll(Array.from(input.files));
    input.value = ''; // the same files may be chosen again
  });

  for (const type of ['dragenter', 'dragover']) {
    dropZone.addEventListener(type, (event) => {
      event.preventDefault();
      dropZone.classList.add('dragging');
    });
  }
  for (const type of ['dragleave', 'drop']) {
    dropZone.addEventListener(type, () => dropZone.classList.remove('dragging'));
  }
  dropZone.addEventListener('drop', (event) => {
    event.preventDefault();
    convertAll(Array.from(event.dataTransfer.files));
  });
})();
