// The product mark, drawn inline so it shows even when no asset can load.

const MARK_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">' +
  "<title>Tavo gateway mark</title>" +
  "<desc>A balanced gateway whose negative-space road carries work between two spaces.</desc>" +
  '<g fill="#7C3AED">' +
  '<path d="M64 168 C64 110 110 64 168 64 H344 C402 64 448 110 448 168 V184 H64 Z"/>' +
  '<path d="M64 216 H200 V448 H112 C85 448 64 427 64 400 Z"/>' +
  '<path d="M312 216 H448 V400 C448 427 427 448 400 448 H312 Z"/>' +
  "</g></svg>";

const MARK_URL = `data:image/svg+xml,${encodeURIComponent(MARK_SVG)}`;

export interface ProductMarkProps {
  readonly size?: number;
  readonly className?: string;
}

export function ProductMark({ size = 20, className }: ProductMarkProps) {
  return <img src={MARK_URL} width={size} height={size} alt="" aria-hidden="true" className={className} draggable={false} />;
}
