// The file mode of the finance-to-fiscal export: "Nota.txt", "Cliente.txt",
// "Servico.txt" (fixed width) and "NotaItem.txt" (comma-separated), in
// Windows-1252 with CR LF. Every record is checked field by field before
// anything is written; the files appear under their names only once all four
// are whole.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPExportFinFiscal.h"
#include "ZuliRegistroFiscal.h"
#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace platform;
using zuli::fiscal::Campo;
using zuli::fiscal::ECampoFiscal;
using zuli::fiscal::Tipo;

namespace zuli::fiscal {

// The integer of an NFS-e number: its digits, without the year in front of a
// fifteen-digit number (year and eleven digits).
qint64 FormatarNumeroNFSE(const QString& numero) {
  QString digitos = Nutil::SoDigitos(numero);
  if (digitos.size() == 15) digitos = digitos.mid(4);
  return Nutil::LimparStrToInteger(digitos, 0);
}

}  // namespace zuli::fiscal

namespace {

// Fields appended one after another: positions follow from the widths.
class Registro {
 public:
  Registro& add(int largura, Tipo tipo, const QString& nome, const QString& valor, int decimais = 2) {
    FCampos.push_back({FProxima, largura, tipo, nome, valor, decimais});
    FProxima += largura;
    return *this;
  }
  Registro& fixo(const QString& valor, const QString& nome = QStringLiteral("fixo")) {
    return add(static_cast<int>(valor.size()), Tipo::Fixo, nome, valor);
  }
  Registro& branco(int n) { return fixo(QString(n, u' '), QStringLiteral("brancos")); }
  QString linha() const { return zuli::fiscal::MontarRegistro(FCampos); }
  QString csv(int aspas) const { return zuli::fiscal::MontarRegistroCsv(FCampos, aspas); }

 private:
  std::vector<Campo> FCampos;
  int FProxima = 1;
};

// A flag column, CHAR or number alike.
bool Um(const QVariant& v) { return v.toString().trimmed() == QLatin1String("1"); }
QString Sem(const QString& t) { return Nutil::LimparAcentuacao(t); }
// One line of text: a line break inside would split the record.
QString UmaLinha(QString t) {
  t.replace(QLatin1String("\r\n"), QLatin1String(" "));
  t.replace(u'\r', u' ');
  t.replace(u'\n', u' ');
  return t;
}
QString Dec(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : Decimal::fromVariant(v).toString(); }
QString Data(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

struct Arquivo {
  QString nome;
  QByteArray conteudo;
  bool criar = true;
};

void Acrescentar(QByteArray& destino, const QString& linha) {
  destino += toCp1252(linha);
  destino += "\r\n";
}

}  // namespace

void TZuliDPExportFinFiscal::ExportarArquivo() {
  QString pasta = Texto("pArqDestinoNota");
  if (!QDir(pasta).exists()) {
    if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSFiscalCriarPasta"), DlgKind::Warning,
                              {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0) {
      Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalPastaNaoCriada", pasta));
      return;
    }
    if (!QDir().mkpath(pasta)) throw Error(Vdconsts::text("ZuliSFiscalPastaFalhou", pasta));
  }
  pasta = QDir(pasta).absolutePath();

  const bool sc137 = FEstabEscrit && FEstabEscrit->value(QStringLiteral("CODIGOMUNIC")).toInt() == 137 &&
                     FEstabEscrit->value(QStringLiteral("SIGLAESTADO")).toString().trimmed() == QLatin1String("SC");
  const QString natVista = Texto("pNaturezaAVista");
  const QString natPrazo = Texto("pNaturezaAPrazo");

  Arquivo nota{QStringLiteral("Nota.txt"), {}}, cliente{QStringLiteral("Cliente.txt"), {}},
      servico{QStringLiteral("Servico.txt"), {}}, item{QStringLiteral("NotaItem.txt"), {}, FGerarItensNota};

  TnFraProgresso& prog = GetProgresso();
  prog.ConfigurarProgressoTotal(static_cast<int>(FNotas.size()));
  prog.SetTextoTotal(QStringLiteral("Processando Arquivos..."));

  try {
    std::size_t i = 0;
    while (i < FNotas.size()) {
      // One invoice: its consecutive rows.
      const QSqlRecord& r = FNotas[i];
      const QString serieOrig = r.value(QStringLiteral("SERIENS")).toString();
      const int numeroNS = r.value(QStringLiteral("NUMERONS")).toInt();
      std::size_t fim = i + 1;
      while (fim < FNotas.size() && FNotas[fim].value(QStringLiteral("SERIENS")).toString() == serieOrig &&
             FNotas[fim].value(QStringLiteral("NUMERONS")).toInt() == numeroNS)
        ++fim;
      const auto proxima = qScopeGuard([&] {
        for (std::size_t k = i; k < fim; ++k) prog.IncProgressoTotal();
        i = fim;
      });
      const QString rotulo = QStringLiteral("%1/%2").arg(serieOrig.trimmed()).arg(numeroNS);

      Decimal liquido = Decimal::fromVariant(r.value(QStringLiteral("VALORBRUTO")));
      if (Um(r.value(QStringLiteral("DEDUZIRRESSARCIMENTOS"))))
        if (auto t = Total(serieOrig, numeroNS, 2)) liquido -= *t;
      if (Um(r.value(QStringLiteral("SOMARDESCONTOS"))))
        if (auto t = Total(serieOrig, numeroNS, -2)) liquido += *t;
      if (liquido.sign() < 0) {
        Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSFiscalLiquidoNegativo", rotulo, liquido.toString()));
        continue;
      }

      QVariant vencimento = r.value(QStringLiteral("DATAEMISSAONS"));
      {
        QSqlQuery q = nDMConexao().ExecuteQuery(
            QStringLiteral("select DataVctoCR from ContaReceber where CodigoEscrit = ? and SerieNS = ? and NumeroNS = ?"
                           " order by 1"),
            {FCodigoEscrit, serieOrig, numeroNS});
        if (q.next() && !q.value(0).isNull()) vencimento = q.value(0);
      }

      const QVariant nfse = r.value(QStringLiteral("NFSENUMERO"));
      const QString numero = !nfse.isNull() && !nfse.toString().trimmed().isEmpty()
                                 ? QString::number(zuli::fiscal::FormatarNumeroNFSE(nfse.toString()))
                                 : QString::number(numeroNS);
      const QString serie = PegarSerieNota(r);
      const bool cancelada = !NotaNaoCancelada(r);
      const QString natureza = r.value(QStringLiteral("VISTAPRAZO")).toInt() == 1 ? natVista : natPrazo;
      const QString inscr = r.value(QStringLiteral("INSCRFEDERAL")).toString();
      const QString descrPadrao = r.value(QStringLiteral("DESCRPADRAOSERVICOS")).toString();
      const bool padrao = !descrPadrao.trimmed().isEmpty();
      const QString ufCli = r.value(QStringLiteral("SIGLAESTADOCLIENTE")).toString().trimmed();
      const int munCli = r.value(QStringLiteral("CODIGOMUNICCLIENTE")).toInt();

      QStringList linhasNota, linhasCliente, linhasServico, linhasItem;
      try {
        Registro n;
        n.add(18, Tipo::Texto, QStringLiteral("Inscrição Federal"), inscr)
            .add(2, Tipo::Texto, QStringLiteral("UF do Cliente"), ufCli)
            .add(static_cast<int>(natureza.size()), Tipo::Texto, QStringLiteral("Natureza"), natureza)
            .add(6, Tipo::Zeros, QStringLiteral("Município do Cliente"), QString::number(munCli))
            .add(6, Tipo::Zeros, QStringLiteral("Número da Nota"), numero)
            .add(6, Tipo::Zeros, QStringLiteral("Número da Nota"), numero)
            .fixo(QStringLiteral("NF  "))
            .add(3, Tipo::Texto, QStringLiteral("Série"), serie)
            .add(10, Tipo::Fixo, QStringLiteral("Data de Emissão"), Data(r.value(QStringLiteral("DATAEMISSAONS"))))
            .fixo(QStringLiteral("N"))
            .add(14, Tipo::Valor, QStringLiteral("Valor Líquido"), liquido.toString())
            .fixo(QStringLiteral("000.00"));
        for (int k = 0; k < 4; ++k) n.fixo(QStringLiteral("00000000000.00"));
        const bool temIss = !Decimal::fromVariant(r.value(QStringLiteral("VALORISS"))).isZero();
        n.add(5, Tipo::Valor, QStringLiteral("Alíquota ISS"), temIss ? Dec(r.value(QStringLiteral("ALIQISS"))) : "0")
            .add(14, Tipo::Valor, QStringLiteral("Base ISS"), temIss ? Dec(r.value(QStringLiteral("BASEISS"))) : "0")
            .add(14, Tipo::Valor, QStringLiteral("Valor ISS"), Dec(r.value(QStringLiteral("VALORISS"))))
            .branco(8)
            .fixo(QStringLiteral("00000000000.00"))
            .fixo(QStringLiteral("00000000000.00"));
        // Base, rate and value of each tax; base and rate are 0 where the value is.
        const auto imposto = [&](const QString& nome, const QVariant& base, const QVariant& aliq,
                                 const QVariant& valor) {
          const bool tem = !Decimal::fromVariant(valor).isZero();
          n.add(13, Tipo::Valor, QStringLiteral("Base ") + nome, tem ? Dec(base) : "0")
              .add(7, Tipo::Valor, QStringLiteral("Alíquota ") + nome, tem ? Dec(aliq) : "0", 4)
              .add(13, Tipo::Valor, QStringLiteral("Valor ") + nome, Dec(valor));
        };
        for (const char* t : {"INSS", "IRRF", "PIS", "COFINS", "CSLL"}) {
          const QString s = QLatin1String(t);
          imposto(s, r.value("BASE" + s), r.value("ALIQ" + s), r.value("VALOR" + s));
        }
        n.fixo(QStringLiteral("0000000000.00")).fixo(QStringLiteral("00.0000")).fixo(QStringLiteral("0000000000.00"));
        imposto(QStringLiteral("ISS Retido"), r.value(QStringLiteral("BASEISSRETIDO")),
                r.value(QStringLiteral("ALIQISSRETIDO")), r.value(QStringLiteral("VALORISSRETIDO")));
        n.add(10, Tipo::Fixo, QStringLiteral("Vencimento"), Data(vencimento))
            .fixo(cancelada ? QStringLiteral("S") : QStringLiteral("N"));
        const QString obs = UmaLinha(r.value(QStringLiteral("OBSERVNOTA")).toString());
        if (sc137) {
          QString marca;
          if (cancelada)
            marca = QStringLiteral("@C");
          else if (munCli == 137 && ufCli == QLatin1String("SC"))
            marca = Decimal::fromVariant(r.value(QStringLiteral("BASEISSRETIDO"))).sign() > 0 ? QStringLiteral("@S")
                                                                                              : QStringLiteral("@P");
          else
            marca = QStringLiteral("@F");
          n.fixo(marca).add(48, Tipo::Texto, QStringLiteral("Observação"), obs.left(48));
        } else {
          n.add(50, Tipo::Texto, QStringLiteral("Observação"), obs);
        }
        linhasNota << n.linha();

        const bool rural = Um(r.value(QStringLiteral("PRODUTRURAL")));
        Registro c;
        c.add(6, Tipo::Zeros, QStringLiteral("Código do Cliente"), r.value(QStringLiteral("CODIGOCLIENTE")).toString())
            .add(20, Tipo::Texto, QStringLiteral("Nome Fantasia"),
                 Sem(r.value(QStringLiteral("NOMEFANTASIACLIENTE")).toString()))
            .fixo(r.value(QStringLiteral("TIPOINSCR")).toInt() == 1 ? QStringLiteral("F") : QStringLiteral("J"))
            .add(18, Tipo::Texto, QStringLiteral("Inscrição Federal"), inscr)
            .add(50, Tipo::Texto, QStringLiteral("Razão Social"),
                 Sem(r.value(QStringLiteral("RAZAOSOCIALCLIENTE")).toString()))
            .add(50, Tipo::Texto, QStringLiteral("Endereço"),
                 Sem(r.value(QStringLiteral("ENDERECOCLIENTE")).toString()))
            .add(30, Tipo::Texto, QStringLiteral("Bairro"),
                 Sem(r.value(QStringLiteral("BAIRROENDERCLIENTE")).toString()))
            .add(2, Tipo::Texto, QStringLiteral("UF do Cliente"), ufCli)
            .add(6, Tipo::Zeros, QStringLiteral("Código Estadual do Município"),
                 QString::number(r.value(QStringLiteral("CODIGOESTAD")).toLongLong()))
            .add(30, Tipo::Texto, QStringLiteral("Município"), Sem(r.value(QStringLiteral("NOMEMUNIC")).toString()))
            .add(8, Tipo::Texto, QStringLiteral("CEP"),
                 Vdsfuncoes_u::TirarMascaraCEP(r.value(QStringLiteral("CEPENDERCLIENTE")).toString()))
            .add(15, Tipo::Texto, QStringLiteral("Telefone"),
                 r.value(QStringLiteral("DDDFONECLIENTE")).toString() +
                     r.value(QStringLiteral("NUMEROFONECLIENTE")).toString())
            .fixo(rural ? QStringLiteral("S") : QStringLiteral("N"))
            .add(25, Tipo::Texto, QStringLiteral("Inscrição Estadual"),
                 r.value(rural ? QStringLiteral("INSCRPROD") : QStringLiteral("INSCRESTAD")).toString())
            .branco(20);
        linhasCliente << c.linha();

        if (FGerarItensNota && !cancelada) {
          Registro s;
          s.add(10, Tipo::TextoEsq, QStringLiteral("Código do Serviço"),
                padrao ? QStringLiteral("0") : r.value(QStringLiteral("CODIGOSERVICOESCRIT")).toString())
              .add(40, Tipo::Texto, QStringLiteral("Descrição do Serviço"),
                   Sem(UmaLinha(padrao ? descrPadrao : r.value(QStringLiteral("DESCRSERVICOESCRIT")).toString())))
              .branco(18)
              .add(5, Tipo::Texto, QStringLiteral("Unidade"),
                   padrao ? QStringLiteral("UN8") : r.value(QStringLiteral("UNIDSERVICOESCRIT")).toString())
              .fixo(QStringLiteral("000.00"))
              .fixo(QStringLiteral("000.00"))
              .fixo(QStringLiteral("000000000.00"))
              .fixo(QStringLiteral("000000000.00"))
              .fixo(QStringLiteral("01"))
              .fixo(QStringLiteral("00000"))
              .fixo(QStringLiteral("00000"))
              .fixo(QStringLiteral("000"))
              .fixo(QStringLiteral("000000000.00"));
          linhasServico << s.linha();
        }

        if (FGerarItensNota) {
          const std::size_t ultimo = padrao ? i + 1 : fim;
          int seq = 0;
          for (std::size_t k = i; k < ultimo; ++k) {
            const QSqlRecord& it = FNotas[k];
            const QString valor = padrao ? liquido.toString() : Dec(it.value(QStringLiteral("VALORTOTALSERVNOTAITEM")));
            Registro ni;
            ni.add(18, Tipo::Texto, QStringLiteral("Inscrição Federal"), inscr)
                .add(6, Tipo::Zeros, QStringLiteral("Número da Nota"), numero)
                .fixo(QStringLiteral("NF  "))
                .add(3, Tipo::Texto, QStringLiteral("Série"), serie)
                .add(10, Tipo::TextoEsq, QStringLiteral("Código do Serviço"),
                     padrao ? QStringLiteral("0") : it.value(QStringLiteral("CODIGOSERVICOESCRIT")).toString())
                .fixo(QStringLiteral("0000.00"))
                .fixo(QStringLiteral("0000.00"));
            for (int z = 0; z < 4; ++z) ni.fixo(QStringLiteral("00000000000.00"));
            ni.add(12, Tipo::Valor, QStringLiteral("Quantidade"),
                   padrao ? QStringLiteral("1") : Dec(it.value(QStringLiteral("QTDADESERVNOTAITEM"))), 5)
                .add(3, Tipo::Zeros, QStringLiteral("Sequência"), QString::number(++seq))
                .add(14, Tipo::Valor, QStringLiteral("Valor do Item"), valor)
                .fixo(QStringLiteral("00000000000.00"))
                .fixo(QStringLiteral("000000000.00"))
                .add(5, Tipo::Valor, QStringLiteral("Alíquota ISS"),
                     Um(it.value(QStringLiteral("ISS"))) ? Dec(it.value(QStringLiteral("ALIQISS")))
                                                         : QStringLiteral("0"))
                .add(14, Tipo::Valor, QStringLiteral("Valor do Item"), valor)
                .fixo(QStringLiteral("000"));
            linhasItem << ni.csv(5);
          }
        }
      } catch (const ECampoFiscal& e) {
        // The invoice stays out whole: a record of it would shift its fields.
        Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalNotaRecusada", rotulo, e.mensagem()));
        continue;
      }
      for (const QString& l : linhasNota) Acrescentar(nota.conteudo, l);
      for (const QString& l : linhasCliente) Acrescentar(cliente.conteudo, l);
      for (const QString& l : linhasServico) Acrescentar(servico.conteudo, l);
      for (const QString& l : linhasItem) Acrescentar(item.conteudo, l);
    }
  } catch (const std::exception& e) {
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalArquivosNaoGerados"));
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalMensagemOriginal") + QString::fromUtf8(e.what()));
    return;
  }

  // Every file written whole aside first; only then do they take their names.
  const QDir dir(pasta);
  std::vector<Arquivo*> arquivos{&nota, &cliente, &item, &servico};
  const auto falhar = [&](const QString& original) {
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalArquivosNaoGerados"));
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalMensagemOriginal") + original);
  };
  std::vector<std::unique_ptr<ArquivoSeguro>> gravados;
  try {
    for (Arquivo* a : arquivos) {
      if (!a->criar) continue;
      gravados.push_back(std::make_unique<ArquivoSeguro>(dir.filePath(a->nome)));
      gravados.back()->Escrever(a->conteudo);
    }
    for (const auto& g : gravados) g->Descarregar();
  } catch (const Error& e) {
    return falhar(e.mensagem());
  }
  size_t t = 0;
  for (Arquivo* a : arquivos) {
    const QString destino = dir.filePath(a->nome);
    if (!a->criar) {
      // An earlier export's file of a kind not made now would be read with the new ones.
      if (QFile::exists(destino) && !QFile::remove(destino))
        return falhar(Vdconsts::text("ZuliSFiscalArquivoEmUso", destino));
      continue;
    }
    try {
      gravados.at(t++)->Concluir();
    } catch (const Error& e) {
      return falhar(e.mensagem());
    }
    FArquivos << destino;
  }
  Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSFiscalArquivosGerados"));
  for (const QString& a : FArquivos) Msg(TnTipoMensagem::ntMsgInformacao, a);
}
