#!/usr/bin/python3
"""Loopback peers for the network tests: an SMTP server (aiosmtpd), an FTP
server (pyftpdlib) and the web service (http.server), each on a port the
system chooses on 127.0.0.1. The first line on stdout is "PUERTO <n>" once the
server accepts connections; the server stops when stdin closes (the test that
started it ended).

  servidores.py smtp CARPETA USUARIO CLAVE [--tls CERT KEY] [--implicito] [--rechazar DIRECCION]
                   [--rechazar-datos] [--limite N] [--lento SEGUNDOS]
  servidores.py ftp CARPETA USUARIO CLAVE [--lento BYTES_POR_SEGUNDO]
  servidores.py ftp-hostil CARPETA USUARIO CLAVE goteo|sin-fin|cortar|callado
  servidores.py http CARPETA USUARIO CLAVE [--ftp CARPETA_FTP] [--goteo|--sin-fin|--cortar]
                   [--fallar SCRIPT]
  servidores.py mudo CARPETA USUARIO CLAVE   (takes connections and never says a word)
  servidores.py leer MENSAJE.eml CARPETA   (decodes a stored message)

smtp writes each message to CARPETA/NNN.eml and its envelope to CARPETA/NNN.txt
(from, recipients, whether TLS carried it, the client port), numbered on from the
messages the folder already holds; --limite N answers every MAIL FROM after N
stored messages with "421 4.7.0 Demasiados mensajes, vuelva mas tarde"; --lento
waits SEGUNDOS after each message's data before taking it, and writes an
empty CARPETA/NNN.recibido as the data arrives. ftp --lento takes
uploads at that many bytes a second. http answers each POST
after checking Basic auth: lista_nube.php from CARPETA/lista.txt when present,
else from the .zip files of CARPETA_FTP; borra.php removes that file;
vgexporta.php from CARPETA/vgexporta.txt; every request is logged to
CARPETA/peticiones.txt as one line: path, decoded query (latin-1) as
key=value pairs, user agent, content type, body length, cache control.

The hostile peers: http --goteo answers every request with a body of two
bytes a second that never ends, --sin-fin with an endless body at full speed,
--cortar announces 100000 bytes and drops the connection after 1000;
--fallar SCRIPT answers 500 to that script only.
ftp-hostil serves any file without announcing its size: goteo two bytes a
second forever, sin-fin endlessly at full speed, cortar 1000 bytes and then a
dropped data connection; callado takes an upload whole, writes it to
CARPETA/subido, closes the data connection and never answers the STOR (DELE
is taken). smtp --rechazar-datos refuses every message after
its data with "554 5.7.1 Mensaje rechazado por la politica del centro".
"""
import asyncio
import logging
import warnings
import base64
import os
import ssl
import sys
import threading
import time
import urllib.parse


def esperar_stdin():
    try:
        while sys.stdin.buffer.read(1):
            pass
    except Exception:
        pass
    os._exit(0)


def anunciar(puerto):
    sys.stdout.write("PUERTO %d\n" % puerto)
    sys.stdout.flush()


def smtp(carpeta, usuario, clave, opciones):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    contexto = None
    if "--tls" in opciones:
        i = opciones.index("--tls")
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(opciones[i + 1], opciones[i + 2])
    implicito = "--implicito" in opciones
    rechazar = None
    rechazar_datos = "--rechazar-datos" in opciones
    if "--rechazar" in opciones:
        rechazar = opciones[opciones.index("--rechazar") + 1]
    limite = int(opciones[opciones.index("--limite") + 1]) if "--limite" in opciones else None
    lento = float(opciones[opciones.index("--lento") + 1]) if "--lento" in opciones else 0
    contador = [len([n for n in os.listdir(carpeta) if n.endswith(".eml")])]
    guardados = [0]

    class Manejador:
        async def handle_MAIL(self, server, session, envelope, address, mail_options):
            if limite is not None and guardados[0] >= limite:
                return "421 4.7.0 Demasiados mensajes, vuelva mas tarde"
            envelope.mail_from = address
            envelope.mail_options.extend(mail_options)
            return "250 OK"

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if rechazar and address == rechazar:
                return "550 5.1.1 Buzon inexistente"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            if rechazar_datos:
                return "554 5.7.1 Mensaje rechazado por la politica del centro"
            if lento:
                open(os.path.join(carpeta, "%03d.recibido" % (contador[0] + 1)), "w").close()
                await asyncio.sleep(lento)
            contador[0] += 1
            guardados[0] += 1
            base = os.path.join(carpeta, "%03d" % contador[0])
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            tls = 1 if (session.ssl is not None or implicito) else 0
            with open(base + ".txt", "w") as f:
                f.write("from=%s\nrcpt=%s\ntls=%d\npeer=%s\n" % (
                    envelope.mail_from, ",".join(envelope.rcpt_tos), tls, session.peer[1]))
            return "250 Message accepted"

    def autenticar(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == usuario \
                and auth_data.password.decode() == clave:
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)

    def fabrica():
        return SMTP(Manejador(), authenticator=autenticar, auth_required=True,
                    auth_require_tls=contexto is not None and not implicito,
                    tls_context=None if implicito else contexto,
                    require_starttls=False, hostname="localhost")

    async def principal():
        loop = asyncio.get_running_loop()
        servidor = await loop.create_server(fabrica, "127.0.0.1", 0,
                                            ssl=contexto if implicito else None)
        anunciar(servidor.sockets[0].getsockname()[1])
        await asyncio.Event().wait()

    asyncio.run(principal())


def ftp(carpeta, usuario, clave, opciones):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    autorizador = DummyAuthorizer()
    autorizador.add_user(usuario, clave, carpeta, perm="elradfmwMT")
    manejador = FTPHandler
    manejador.authorizer = autorizador
    manejador.masquerade_address = None
    if "--lento" in opciones:
        from pyftpdlib.handlers import ThrottledDTPHandler
        datos = ThrottledDTPHandler
        datos.read_limit = int(opciones[opciones.index("--lento") + 1])
        manejador.dtp_handler = datos
    servidor = FTPServer(("127.0.0.1", 0), manejador)
    anunciar(servidor.socket.getsockname()[1])
    servidor.serve_forever()


def http(carpeta, usuario, clave, opciones):
    from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
    carpeta_ftp = None
    if "--ftp" in opciones:
        carpeta_ftp = opciones[opciones.index("--ftp") + 1]
    fallar = opciones[opciones.index("--fallar") + 1] if "--fallar" in opciones else None
    hostil = next((o for o in ("--goteo", "--sin-fin", "--cortar") if o in opciones), None)
    esperado = "Basic " + base64.b64encode(("%s:%s" % (usuario, clave)).encode()).decode()
    cerrojo = threading.Lock()

    def lista():
        propio = os.path.join(carpeta, "lista.txt")
        if os.path.exists(propio):
            with open(propio, "rb") as f:
                return f.read()
        texto = "LISTA_NUBE"
        if carpeta_ftp:
            for n in sorted(os.listdir(carpeta_ftp)):
                if n.endswith(".zip"):
                    t = time.strftime("%Y-%m-%d %H:%M:%S",
                                      time.localtime(os.path.getmtime(os.path.join(carpeta_ftp, n))))
                    texto += t + " --- /nube/" + n + "<br />"
        return texto.encode("latin-1")

    class Manejador(BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def do_POST(self):
            ruta, _, consulta = self.path.partition("?")
            largo = int(self.headers.get("Content-Length", "0") or 0)
            cuerpo = self.rfile.read(largo) if largo else b""
            pares = urllib.parse.parse_qsl(consulta, keep_blank_values=True, encoding="latin-1")
            with cerrojo:
                with open(os.path.join(carpeta, "peticiones.txt"), "a", encoding="utf-8") as f:
                    f.write("%s\t%s\t%s\t%s\t%d\t%s\t%s\n" % (
                        ruta, "&".join("%s=%s" % p for p in pares),
                        self.headers.get("User-Agent", ""), self.headers.get("Content-Type", ""),
                        len(cuerpo), self.headers.get("Cache-Control", ""),
                        "auth" if self.headers.get("Authorization") == esperado else "noauth"))
            if self.headers.get("Authorization") != esperado:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="servicio"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if hostil:
                self.hostil()
                return
            nombre = os.path.basename(ruta)
            if nombre == fallar:
                self.send_response(500)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            respuesta = b"OK"
            if nombre == "lista_nube.php":
                respuesta = lista()
            elif nombre == "borra.php" and carpeta_ftp:
                fichero = dict(pares).get("fichero", "")
                destino = os.path.join(carpeta_ftp, os.path.basename(fichero))
                if fichero and os.path.exists(destino):
                    os.remove(destino)
            else:
                propio = os.path.join(carpeta, nombre.replace(".php", ".txt"))
                if os.path.exists(propio):
                    with open(propio, "rb") as f:
                        respuesta = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=iso-8859-1")
            self.send_header("Content-Length", str(len(respuesta)))
            self.end_headers()
            self.wfile.write(respuesta)

        def hostil(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=iso-8859-1")
            if hostil == "--cortar":
                self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                if hostil == "--cortar":
                    self.wfile.write(b"x" * 1000)
                    self.wfile.flush()
                    self.connection.shutdown(2)
                    return
                trozo = b"LISTA_NUBE" * 6554
                while True:
                    if hostil == "--goteo":
                        self.wfile.write(b"x")
                        self.wfile.flush()
                        time.sleep(0.5)
                    else:
                        self.wfile.write(trozo)
            except OSError:
                pass
            self.close_connection = True

    servidor = ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
    anunciar(servidor.server_address[1])
    servidor.serve_forever()


def ftp_hostil(carpeta, usuario, clave, opciones):
    import socket
    import socketserver
    modo = opciones[0]

    class Control(socketserver.StreamRequestHandler):
        def decir(self, linea):
            self.wfile.write((linea + "\r\n").encode())
            self.wfile.flush()

        def handle(self):
            datos = None
            try:
                self.decir("220 listo")
                for linea in self.rfile:
                    orden, _, arg = linea.decode("latin-1").strip().partition(" ")
                    orden = orden.upper()
                    if orden == "USER":
                        self.decir("331 clave")
                    elif orden == "PASS":
                        self.decir("230 dentro" if arg == clave else "530 no")
                    elif orden == "PWD":
                        self.decir('257 "/"')
                    elif orden in ("TYPE", "CWD"):
                        self.decir("200 bien")
                    elif orden in ("EPSV", "PASV"):
                        datos = socket.socket()
                        datos.bind(("127.0.0.1", 0))
                        datos.listen(1)
                        p = datos.getsockname()[1]
                        if orden == "EPSV":
                            self.decir("229 pasivo (|||%d|)" % p)
                        else:
                            self.decir("227 pasivo (127,0,0,1,%d,%d)" % (p >> 8, p & 255))
                    elif orden == "RETR":
                        conexion, _ = datos.accept()
                        self.decir("150 ahi va")
                        self.enviar(conexion)
                    elif orden == "STOR" and modo == "callado":
                        conexion, _ = datos.accept()
                        self.decir("150 venga")
                        with open(os.path.join(carpeta, "subido"), "wb") as f:
                            while True:
                                trozo = conexion.recv(65536)
                                if not trozo:
                                    break
                                f.write(trozo)
                        conexion.close()
                    elif orden == "DELE":
                        self.decir("250 borrado")
                    elif orden == "QUIT":
                        self.decir("221 adios")
                        return
                    else:
                        self.decir("502 no")
            except OSError:
                pass

        def enviar(self, conexion):
            try:
                if modo == "cortar":
                    conexion.sendall(b"x" * 1000)
                    conexion.close()
                    self.decir("426 conexion cortada")
                    return
                trozo = bytes(65536)
                while True:
                    if modo == "goteo":
                        conexion.sendall(b"x")
                        time.sleep(0.5)
                    else:
                        conexion.sendall(trozo)
            except OSError:
                conexion.close()

    class Servidor(socketserver.ThreadingTCPServer):
        daemon_threads = True
        allow_reuse_address = True

    servidor = Servidor(("127.0.0.1", 0), Control)
    anunciar(servidor.server_address[1])
    servidor.serve_forever()


def mudo(carpeta, usuario, clave, opciones):
    import socket
    escucha = socket.socket()
    escucha.bind(("127.0.0.1", 0))
    escucha.listen(16)
    anunciar(escucha.getsockname()[1])
    abiertas = []
    while True:
        conexion, _ = escucha.accept()
        abiertas.append(conexion)  # held open, never answered


def leer(eml, carpeta):
    """Decodes a stored message: asunto.txt, de.txt, para.txt, cuerpo.txt and
    each attachment under its own name in CARPETA (adjuntos.txt lists them)."""
    import email
    from email import policy
    with open(eml, "rb") as f:
        m = email.message_from_binary_file(f, policy=policy.default)
    os.makedirs(carpeta, exist_ok=True)
    def escribir(nombre, texto):
        with open(os.path.join(carpeta, nombre), "w", encoding="utf-8") as f:
            f.write(texto)
    escribir("asunto.txt", str(m["Subject"] or ""))
    escribir("de.txt", str(m["From"] or ""))
    escribir("para.txt", str(m["To"] or ""))
    cuerpo = m.get_body(preferencelist=("plain",))
    texto = cuerpo.get_content() if cuerpo is not None else ""
    escribir("cuerpo.txt", texto.replace("\r\n", "\n"))
    nombres = []
    for parte in m.iter_attachments():
        nombre = parte.get_filename()
        nombres.append(nombre)
        with open(os.path.join(carpeta, nombre), "wb") as f:
            f.write(parte.get_payload(decode=True))
    escribir("adjuntos.txt", "\n".join(nombres))


def main():
    if sys.argv[1] == "leer":
        leer(sys.argv[2], sys.argv[3])
        return
    tipo, carpeta, usuario, clave = sys.argv[1:5]
    opciones = sys.argv[5:]
    # The peers' own warnings and tracebacks of refused handshakes are noise here.
    warnings.filterwarnings("ignore")
    logging.disable(logging.CRITICAL)
    threading.Thread(target=esperar_stdin, daemon=True).start()
    {"smtp": smtp, "ftp": ftp, "ftp-hostil": ftp_hostil, "http": http, "mudo": mudo}[tipo](carpeta, usuario, clave, opciones)


if __name__ == "__main__":
    main()
