#pragma once
// The two calls of the GO0095 municipal service: the ABRASF document goes as
// the string argument ArquivoXML (a CDATA section) of GerarNfse or
// ConsultarNfseRps, the action is the service namespace and the operation,
// and the answer is the text of the operation's result element.
#include <platform/nfse.h>

class TWsdlServicoGoianiaGO : public platform::TWsdlServico {
 public:
  TWsdlServicoGoianiaGO(QString url, QString descricao, QString pastaLog, bool mostrarExceptionPadrao,
                        QString certificado);
  // The service namespace the installation sets ("NamespaceServico").
  QString FNamespaceServico;

 protected:
  QString ChamarOperacao(const QString& operacao, const QString& xml);
};

class TWsdlServicoEnviarGoianiaGO : public TWsdlServicoGoianiaGO {
 public:
  using TWsdlServicoGoianiaGO::TWsdlServicoGoianiaGO;
  QString Chamar(const QString& xml) override { return ChamarOperacao(QStringLiteral("GerarNfse"), xml); }
};

class TWsdlServicoConsultarGoianiaGO : public TWsdlServicoGoianiaGO {
 public:
  using TWsdlServicoGoianiaGO::TWsdlServicoGoianiaGO;
  QString Chamar(const QString& xml) override { return ChamarOperacao(QStringLiteral("ConsultarNfseRps"), xml); }
};
