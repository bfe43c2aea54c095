// The edit language that tests speak to both implementations. Paths lead from the XML fragment
// "page" through child indices; "t" is a plain text root.
import * as Y from 'yjs'

const nodeAt = (doc, path) => {
  let node = doc.getXmlFragment('page')
  for (const index of path) node = node.get(index)
  return node
}

const run = (doc, op) => {
  const [kind, ...args] = op
  switch (kind) {
    case 'element': { const [path, index, tag] = args; nodeAt(doc, path).insert(index, [new Y.XmlElement(tag)]); break }
    case 'xtext': { const [path, index] = args; nodeAt(doc, path).insert(index, [new Y.XmlText()]); break }
    case 'remove': { const [path, index, length] = args; nodeAt(doc, path).delete(index, length); break }
    case 'attr': { const [path, key, value] = args; nodeAt(doc, path).setAttribute(key, value); break }
    case 'unattr': { const [path, key] = args; nodeAt(doc, path).removeAttribute(key); break }
    case 'insert': { const [path, offset, text, attrs] = args; nodeAt(doc, path).insert(offset, text, attrs ?? undefined); break }
    case 'delete': { const [path, offset, length] = args; nodeAt(doc, path).delete(offset, length); break }
    case 'format': { const [path, offset, length, attrs] = args; nodeAt(doc, path).format(offset, length, attrs); break }
    case 'tinsert': { const [offset, text, attrs] = args; doc.getText('t').insert(offset, text, attrs ?? undefined); break }
    case 'tdelete': { const [offset, length] = args; doc.getText('t').delete(offset, length); break }
    case 'tformat': { const [offset, length, attrs] = args; doc.getText('t').format(offset, length, attrs); break }
    default: throw new Error('unknown op ' + kind)
  }
}

const dumpNode = (node) => {
  if (node instanceof Y.XmlText) {
    return { delta: node.toDelta().map(d => d.attributes ? { insert: d.insert, attributes: d.attributes } : { insert: d.insert }) }
  }
  if (node instanceof Y.XmlElement) {
    return { tag: node.nodeName, attrs: node.getAttributes(), children: node.toArray().map(dumpNode) }
  }
  return { fragment: node.toArray().map(dumpNode) }
}

const dump = (doc) => ({
  page: doc.getXmlFragment('page').toArray().map(dumpNode),
  text: doc.getText('t').toDelta().map(d => d.attributes ? { insert: d.insert, attributes: d.attributes } : { insert: d.insert })
})

// A small deterministic generator, so that a seed names the same edits on every run.
const rng = (seed) => {
  let s = (seed >>> 0) || 1
  return (n) => { s ^= s << 13; s >>>= 0; s ^= s >>> 17; s ^= s << 5; s >>>= 0; return n <= 0 ? 0 : s % n }
}

const words = ['a', 'bc', 'déf', 'g😀h', ' ', 'ij\n', '🎉']
const marks = [{}, { bold: {} }, { italic: {} }, { bold: {}, italic: {} }, { link: { href: 'x' } }, { bold: null }]
const tags = ['paragraph', 'heading', 'blockquote']

// Collects every place where an edit can go: [path, node].
const places = (doc) => {
  const out = []
  const walk = (node, path) => {
    out.push([path, node])
    if (!(node instanceof Y.XmlText)) node.toArray().forEach((child, i) => walk(child, [...path, i]))
  }
  walk(doc.getXmlFragment('page'), [])
  return out
}

// Moves a UTF-16 offset off the middle of a surrogate pair.
const whole = (text, offset) => {
  const s = text.toDelta().map(d => typeof d.insert === 'string' ? d.insert : ' ').join('')
  const code = s.charCodeAt(offset - 1)
  return offset > 0 && offset < s.length && code >= 0xD800 && code <= 0xDBFF ? offset - 1 : offset
}

// One random edit that is valid for this document, done and returned. With `wholeCharacters`,
// offsets never split a surrogate pair (peers that split pairs concurrently each replace the
// halves on their own, which yjs does not reconcile).
const random = (doc, seed, wholeCharacters = false) => {
  const r0 = rng(seed)
  const at = (node, offset) => wholeCharacters ? whole(node, offset) : offset
  const r = r0
  const all = places(doc)
  const [path, node] = all[r(all.length)]
  let op
  if (node instanceof Y.XmlText) {
    const length = node.length
    const choice = r(3)
    if (choice === 0 || length === 0) {
      op = ['insert', path, at(node, r(length + 1)), words[r(words.length)], r(2) ? marks[r(marks.length)] : null]
    } else {
      const from = at(node, r(length))
      const to = at(node, Math.min(length, from + 1 + r(choice === 1 ? 3 : 4)))
      if (to <= from) {
        op = ['insert', path, from, words[r(words.length)], null]
      } else if (choice === 1) {
        op = ['delete', path, from, to - from]
      } else {
        op = ['format', path, from, to - from, marks[1 + r(marks.length - 1)]]
      }
    }
  } else {
    const length = node.length
    const choice = r(4)
    if (choice === 0 && length > 0) {
      op = ['remove', path, r(length), 1]
    } else if (choice === 1 && path.length > 0) {
      op = ['attr', path, ['level', 'align'][r(2)], [1, 'left', null, true, 2.5][r(5)]]
    } else if (choice === 2 || path.length > 1) {
      op = ['xtext', path, r(length + 1)]
    } else {
      op = ['element', path, r(length + 1), tags[r(tags.length)]]
    }
  }
  run(doc, op)
  return op
}

export const ops = { run, dump, random, rng }
